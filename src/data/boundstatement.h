#pragma once

#include "sqlerror.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Prepares `statement` on `query`, binds `values` in their order and executes it as
// execOrThrow does (sqlerror.h): throws MirvoError with the database's text on failure.
void execBound(QSqlQuery &query, const QString &statement, const QVariantList &values);

// After an executed insert that returns the new row's id (INSERT ... RETURNING id): that id.
// Throws MirvoError with `noIdText` when the database answered no row.
int insertedId(QSqlQuery &query, const QString &noIdText);

// Executes the prepared `query` and reads every row it answers with `from` (a row of the query
// to a value), in order. Throws MirvoError as execOrThrow and throwIfRowsFailed do.
template<typename From> auto readRows(QSqlQuery &query, From from) -> QList<decltype(from(query))>
{
    execOrThrow(query);
    QList<decltype(from(query))> rows;
    while (query.next())
        rows.append(from(query));
    throwIfRowsFailed(query);
    return rows;
}
