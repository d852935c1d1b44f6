#include "transaction.h"

#include "connection.h"
#include "engine.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "sqlerror.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

Transaction::Transaction(QSqlDatabase db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
    // One change id for every statement of the transaction, also when the context is given again.
    if (m_context.changeId.isEmpty())
        m_context.changeId = newGuid();
    // On SQLite the transaction takes the write lock as it begins: a statement inside it then
    // never meets another writer, and waiting for the lock never holds a half-done transaction.
    QSqlQuery q(m_db);
    execOrThrow(q, isPostgres(m_db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
    m_connection = Connection::owning(m_db.driver());
    if (m_connection) {
        m_connection->noteTransaction(1);
        m_generation = m_connection->generation();
    }
    // A constructor that throws has no destructor run: the transaction ends here instead.
    try {
        if (!isPostgres(m_db)) {
            enterContext();
            return;
        }
        execOrThrow(q, QStringLiteral("SELECT txid_current(), ") + postgresContextSettings(m_db, m_context));
    } catch (...) {
        rollback();
        throw;
    }
    if (q.next())
        m_serverNumber = q.value(0).toLongLong();
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::rollback()
{
    // A transaction of a lost connection, or of one opened again since, went with its session.
    const bool gone = m_connection && (m_connection->generation() != m_generation || m_connection->isLost());
    if (m_open && !gone) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    close();
}

void Transaction::close()
{
    if (m_open && m_connection)
        m_connection->noteTransaction(-1);
    m_open = false;
}

bool Transaction::committedOnServer() const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT txid_status(?)"));
    q.addBindValue(m_serverNumber);
    execOrThrow(q);
    return q.next() && q.value(0).toString() == QLatin1String("committed");
}

void Transaction::enterContext()
{
    if (!m_contextRow)
        m_contextRow = enterChangeContext(m_db, m_context);
}

void Transaction::commit()
{
    // No other connection may ever see the context row: it goes before the commit, and should
    // that fail, the transaction does not commit at all.
    if (m_contextRow) {
        leaveChangeContext(m_db);
        m_contextRow = false;
    }
    QSqlQuery q(m_db);
    if (!isPostgres(m_db)) {
        // A COMMIT that finds readers still on the file leaves the transaction open; it is tried
        // again, or rolled back by the destructor when the user cancels the wait.
        execOrThrow(q, QStringLiteral("COMMIT"));
        close();
        return;
    }
    // Every lock was taken by the statements before; a commit there waits for nobody.
    const bool lostBefore = m_connection && m_connection->isLost();
    if (!lostBefore && q.exec(QStringLiteral("COMMIT"))) {
        close();
        return;
    }
    if (!m_connection || !m_connection->isLost() || m_serverNumber < 0)
        throw MirvoError(sqlErrorText(q));
    // The answer went with the connection: the server tells whether the commit took effect.
    m_connection->restore();
    close();
    if (!committedOnServer())
        throw TransactionLost();
}
