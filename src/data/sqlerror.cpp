#include "sqlerror.h"

#include "databasewait.h"
#include "platform/errors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace {

// On PostgreSQL a failed statement spoils the whole transaction it runs in. Inside one, a
// statement that may meet a lock runs behind a savepoint, so that after a lock wait only that
// statement is undone and tried again.
bool insidePostgresTransaction(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL)
        return false;
    const QVariant handle = driver->handle();
    // The driver's handle is a PGconn*, named after the struct behind that type.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    return connection && PQtransactionStatus(connection) == PQTRANS_INTRANS;
}

// SQLite's SQLITE_INTERRUPT, PostgreSQL's query_canceled: the statement was stopped on purpose.
bool wasStopped(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("9") || code == QLatin1String("57014");
}

void runPlain(QSqlQuery &query, const QString &statement)
{
    QSqlQuery q(query.driver()->createResult());
    if (!q.exec(statement))
        throw MirvoError(sqlErrorText(q));
}

// Prepares the query's statement again and binds `values` (a prepare clears them).
bool prepareAgain(QSqlQuery &query, const QVariantList &values)
{
    if (!query.prepare(query.lastQuery()))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return true;
}

void run(QSqlQuery &query, const std::function<bool()> &exec, bool prepared)
{
    const bool savepoint = insidePostgresTransaction(query);
    bool prepareFirst = false;
    const QVariantList values = prepared ? query.boundValues() : QVariantList();
    DatabaseWait::untilFree(
        [&] {
            if (savepoint)
                runPlain(query, QStringLiteral("SAVEPOINT mirvo_statement"));
            bool done = (!prepareFirst || prepareAgain(query, values)) && exec();
            if (!done && prepared && !prepareFirst && !DatabaseWait::isHeldByOther(query.lastError())
                && !wasStopped(query.lastError())) {
                // PostgreSQL reads the tables as it prepares a statement; a prepare that met a
                // lock leaves nothing to run, and running it fails with an unrelated error.
                // Preparing it again tells a lock from a real fault.
                if (savepoint)
                    runPlain(query, QStringLiteral("ROLLBACK TO SAVEPOINT mirvo_statement"));
                prepareFirst = true;
                done = prepareAgain(query, values) && exec();
            }
            if (done) {
                if (savepoint)
                    runPlain(query, QStringLiteral("RELEASE SAVEPOINT mirvo_statement"));
                return true;
            }
            if (!DatabaseWait::isHeldByOther(query.lastError()))
                throw MirvoError(sqlErrorText(query));
            if (savepoint) {
                runPlain(query, QStringLiteral("ROLLBACK TO SAVEPOINT mirvo_statement"));
                runPlain(query, QStringLiteral("RELEASE SAVEPOINT mirvo_statement"));
            }
            return false;
        },
        [&] { return sqlErrorText(query); });
}

} // namespace

QString sqlErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString sqlErrorText(const QSqlQuery &query)
{
    return sqlErrorText(query.lastError());
}

void execOrThrow(QSqlQuery &query)
{
    run(
        query, [&] { return query.exec(); }, true);
}

void execOrThrow(QSqlQuery &query, const QString &statement)
{
    run(
        query, [&] { return query.exec(statement); }, false);
}
