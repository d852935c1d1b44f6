#include "transaction.h"

#include "engine.h"
#include "platform/errors.h"
#include "sqlerror.h"

#include <QSqlQuery>

Transaction::Transaction(QSqlDatabase db)
    : m_db(db)
{
    // On SQLite the transaction takes the write lock as it begins: a statement inside it then
    // never meets another writer, and waiting for the lock never holds a half-done transaction.
    QSqlQuery q(m_db);
    execOrThrow(q, isPostgres(m_db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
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
