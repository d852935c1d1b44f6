#include "sqlerror.h"

#include "connection.h"
#include "databasewait.h"
#include "platform/errors.h"
#include "transactionlost.h"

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

// Thrown out of an attempt whose connection was found lost; run() opens it again.
struct LostDuringStatement
{
};

// The program's connection behind `query` when a statement may open it again: not while it
// is being opened, whose own statements just fail.
Connection *recoverable(const QSqlQuery &query)
{
    Connection *connection = Connection::owning(query.driver());
    return connection && !connection->isReopening() ? connection : nullptr;
}

[[noreturn]] void fail(const QSqlQuery &failed, Connection *connection)
{
    if (connection && connection->isLost())
        throw LostDuringStatement();
    throw MirvoError(sqlErrorText(failed));
}

void runPlain(QSqlQuery &query, const QString &statement, Connection *connection)
{
    QSqlQuery q(query.driver()->createResult());
    if (!q.exec(statement))
        fail(q, connection);
}

// Opens the lost connection again; a transaction open on it is gone.
void restore(Connection *connection, bool insideTransaction)
{
    connection->restore();
    if (insideTransaction)
        throw TransactionLost();
}

// Prepares the query's statement again and binds `values` (a prepare clears them).
bool prepareAgain(QSqlQuery &query, const QVariantList &values)
{
    if (query.lastQuery().isEmpty() || !query.prepare(query.lastQuery()))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return true;
}

void run(QSqlQuery &query, const std::function<bool()> &exec, bool prepared,
    const std::function<bool()> &applied = {})
{
    Connection *connection = recoverable(query);
    const bool inside = connection && (connection->insideTransaction() || insidePostgresTransaction(query));
    const QVariantList values = prepared ? query.boundValues() : QVariantList();
    // A connection found lost before (by the live refresh, or a wait the user cancelled) knows
    // no prepared statement any more.
    bool prepareFirst = false;
    if (connection && connection->isLost()) {
        restore(connection, inside);
        prepareFirst = prepared;
    }
    for (;;) {
        const bool savepoint = insidePostgresTransaction(query);
        // The savepoint is released right after the statement, which would discard the rows a
        // forward-only query streams one at a time: inside a transaction the result is read whole.
        if (savepoint)
            query.setForwardOnly(false);
        try {
            DatabaseWait::untilFree(
                [&] {
                    if (savepoint)
                        runPlain(query, QStringLiteral("SAVEPOINT mirvo_statement"), connection);
                    bool done = (!prepareFirst || prepareAgain(query, values)) && exec();
                    if (!done && prepared && !prepareFirst && !DatabaseWait::isHeldByOther(query.lastError())
                        && !wasStopped(query.lastError())) {
                        if (connection && connection->isLost())
                            throw LostDuringStatement();
                        // PostgreSQL reads the tables as it prepares a statement; a prepare that
                        // met a lock leaves nothing to run, and running it fails with an
                        // unrelated error. Preparing it again tells a lock from a real fault.
                        if (savepoint)
                            runPlain(
                                query, QStringLiteral("ROLLBACK TO SAVEPOINT mirvo_statement"), connection);
                        prepareFirst = true;
                        done = prepareAgain(query, values) && exec();
                    }
                    if (done) {
                        if (savepoint)
                            runPlain(query, QStringLiteral("RELEASE SAVEPOINT mirvo_statement"), connection);
                        return true;
                    }
                    if (!DatabaseWait::isHeldByOther(query.lastError()))
                        fail(query, connection);
                    if (savepoint) {
                        runPlain(query, QStringLiteral("ROLLBACK TO SAVEPOINT mirvo_statement"), connection);
                        runPlain(query, QStringLiteral("RELEASE SAVEPOINT mirvo_statement"), connection);
                    }
                    return false;
                },
                [&] { return sqlErrorText(query); });
            return;
        } catch (const LostDuringStatement &) { }
        restore(connection, inside);
        if (applied && applied())
            return;
        prepareFirst = prepared;
    }
}

} // namespace

QString sqlErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    const QString reason = text.isEmpty() ? error.text().trimmed() : text;
    // A closed connection fails a statement without a word; the box never shows none.
    return reason.isEmpty() ? QStringLiteral("The database connection is not open") : reason;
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

void execOnce(QSqlQuery &query, const std::function<bool()> &applied)
{
    run(
        query, [&] { return query.exec(); }, true, applied);
}

bool prepareStatement(QSqlQuery &query, const QString &statement)
{
    Connection *connection = recoverable(query);
    if (connection && connection->isLost())
        restore(connection, connection->insideTransaction());
    return query.prepare(statement);
}

void throwIfRowsFailed(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        throw MirvoError(sqlErrorText(query));
}
