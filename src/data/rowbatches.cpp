/*
 * Builds one multi-row INSERT per batch by repeating `group` into %1 once per row, then binds each
 * row. Example: count 70 with perStatement 30 runs statements of 30, 30 and 10 rows; count 0 runs
 * none.
 */
#include "rowbatches.h"

#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

void insertInBatches(QSqlDatabase db, const QString &statement, const QString &group, std::size_t count,
    std::size_t perStatement, const std::function<void(QSqlQuery &, std::size_t)> &bind)
{
    for (std::size_t from = 0; from < count; from += perStatement) {
        const std::size_t to = std::min(count, from + perStatement);
        QStringList groups;
        for (std::size_t i = from; i < to; ++i)
            groups << group;
        QSqlQuery q(db);
        prepareStatement(q, statement.arg(groups.join(QStringLiteral(", "))));
        for (std::size_t i = from; i < to; ++i)
            bind(q, i);
        execOrThrow(q);
    }
}
