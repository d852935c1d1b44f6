/*
 * Begins a transaction in the constructor and commits it on commit(). The destructor rolls it back
 * while it is still open. On SQLite, BEGIN IMMEDIATE takes the write lock at the start.
 */
#include "writetransaction.h"

#include "engine.h"
#include "sqlerror.h"

#include <QSqlQuery>

WriteTransaction::WriteTransaction(QSqlDatabase db)
    : m_db(db)
{
    QSqlQuery q(m_db);
    execOrThrow(q, isPostgres(m_db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    QSqlQuery q(m_db);
    execOrThrow(q, QStringLiteral("COMMIT"));
    m_open = false;
}
