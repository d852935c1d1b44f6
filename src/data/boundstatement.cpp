/*
 * Two small helpers for bound statements: one prepares, binds values in order and runs; the other
 * reads the id that an insert with RETURNING answered.
 */
#include "boundstatement.h"

#include "platform/errors.h"

void execBound(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    prepareStatement(query, statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    execOrThrow(query);
}

int insertedId(QSqlQuery &query, const QString &noIdText)
{
    if (!query.next())
        throw MirvoError(noIdText);
    return query.value(0).toInt();
}
