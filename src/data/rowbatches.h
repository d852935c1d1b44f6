#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstddef>
#include <functional>

class QSqlQuery;

// Inserts `count` rows, at most `perStatement` of them to a statement: a server is asked once a
// part, not once a row. `statement` holds %1 where the rows' groups of marks go, `group` being
// one row's ("(?, ?, ?)"); `bind` binds the values of row i in the group's order. Keep
// perStatement times the marks of a group well below either engine's limit of bound values.
// Throws as execOrThrow.
void insertInBatches(QSqlDatabase db, const QString &statement, const QString &group, std::size_t count,
    std::size_t perStatement, const std::function<void(QSqlQuery &, std::size_t)> &bind);
