/*
 * Answers whether the database already holds an object by querying its own catalogue. Every
 * question goes through ask, which prepares the query, binds the texts in order and throws
 * MirvoError on failure.
 */
#include "catalogue.h"

#include "engine.h"
#include "platform/errors.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Runs `statement` with `values` bound, positioned before its first row.
void ask(QSqlQuery &q, const QString &statement, const QStringList &values)
{
    // Forward-only, since each caller reads at most the first row.
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw MirvoError(sqlErrorText(q));
    for (const QString &v : values)
        q.addBindValue(v);
    execOrThrow(q);
}

} // namespace

namespace Catalogue {

bool has(QSqlDatabase db, const QString &statement, const QStringList &values)
{
    QSqlQuery q(db);
    ask(q, statement, values);
    return q.next();
}

int count(QSqlDatabase db, const QString &statement, const QStringList &values)
{
    QSqlQuery q(db);
    ask(q, statement, values);
    // No row gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}

bool hasIndex(QSqlDatabase db, const QString &name)
{
    // PostgreSQL keeps unquoted names in lower case, so "ChangeLogTime" is looked up as
    // "changelogtime". SQLite is asked for the name exactly as given.
    if (isPostgres(db))
        return has(db,
            QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
            { name.toLower() });
    return hasSqliteObject(db, QStringLiteral("index"), name);
}

bool hasSqliteObject(QSqlDatabase db, const QString &type, const QString &name)
{
    return has(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"), { type, name });
}

bool hasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    // Both names are lowered for the same reason, and current_schema() limits the answer to the
    // connection's schema.
    return has(db,
        QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                       "AND table_name = ? AND column_name = ?"),
        { table.toLower(), column.toLower() });
}

bool hasExtension(QSqlDatabase db, const QString &name)
{
    return has(db, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = ?"), { name });
}

} // namespace Catalogue
