#pragma once

#include "changecontext.h"

#include <QSqlDatabase>

// One database transaction: begun by the constructor, rolled back by the destructor unless
// commit() was called. Several statements that belong together take effect all or not at all,
// also when the user cancels a wait for another workstation (WaitCancelled) inside it.
// On SQLite it takes the write lock as it begins, so a check of a row and the write that
// follows cannot be split by another copy's write; on PostgreSQL such a check locks the rows it
// reads (SELECT ... FOR UPDATE).
//
// Every row it writes to Schedules or Res is recorded (changelog.h) with this workstation, this
// user and `context`, in the same transaction: the change and its record stand or fall together.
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
    QSqlDatabase m_db;
    ChangeContext m_context;
    bool m_open = false;
    // Whether the context is a row that must go before the commit (SQLite).
    bool m_contextRow = false;
};
