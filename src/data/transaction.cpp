#include "transaction.h"

#include "engine.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "sqlerror.h"

#include <QSqlQuery>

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
    enterContext();
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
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
    if (isPostgres(m_db)) {
        // Every lock was taken by the statements before; a commit there waits for nobody.
        if (!q.exec(QStringLiteral("COMMIT")))
            throw MirvoError(sqlErrorText(q));
    } else {
        // A COMMIT that finds readers still on the file leaves the transaction open; it is tried
        // again, or rolled back by the destructor when the user cancels the wait.
        execOrThrow(q, QStringLiteral("COMMIT"));
    }
    m_open = false;
}
