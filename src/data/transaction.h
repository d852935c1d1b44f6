#pragma once

#include "changecontext.h"
#include "transactionlost.h"

#include <QSqlDatabase>

class Connection;

// One database transaction: begun by the constructor, rolled back by the destructor unless
// commit() was called. Several statements that belong together take effect all or not at all,
// also when the user cancels a wait for another workstation (WaitCancelled) inside it.
// On SQLite it takes the write lock as it begins, so a check of a row and the write that
// follows cannot be split by another copy's write; on PostgreSQL such a check locks the rows it
// reads (SELECT ... FOR UPDATE).
//
// Every row it writes to Schedules or Res is recorded (changelog.h) with this workstation, this
// user and `context`, in the same transaction: the change and its record stand or fall together.
//
// When the connection is lost inside it, TransactionLost is thrown once the connection is open
// again; a COMMIT whose answer went with the connection is looked up on the server by the
// transaction's number, so that it counts as done exactly when it took effect.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db, ChangeContext context = {}); // throws MirvoError
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Gives the record its context again, for a transaction that has just made the record's
    // tables itself (a new database). Throws MirvoError.
    void enterContext();

    void commit(); // throws MirvoError

private:
    void rollback();
    void close();
    bool committedOnServer() const;

    QSqlDatabase m_db;
    ChangeContext m_context;
    Connection *m_connection = nullptr;
    int m_generation = 0;
    qint64 m_serverNumber = -1; // PostgreSQL's number of the transaction
    bool m_open = false;
    // Whether the context is a row that must go before the commit (SQLite).
    bool m_contextRow = false;
};

// Runs `unit`, which makes and commits one Transaction, again from its start when the
// connection was lost before the transaction took effect; the connection is open again by then.
// Returns what `unit` returns.
template<typename Unit> auto retryLostTransaction(Unit unit) -> decltype(unit())
{
    for (;;) {
        try {
            return unit();
        } catch (const TransactionLost &) { }
    }
}
