#pragma once

#include <QSqlDatabase>

// One database transaction: begun by the constructor, rolled back by the destructor unless
// commit() was called. Several statements that belong together take effect all or not at all,
// also when the user cancels a wait for another workstation (WaitCancelled) inside it.
// On SQLite it takes the write lock as it begins, so a check of a row and the write that
// follows cannot be split by another copy's write; on PostgreSQL such a check locks the rows it
// reads (SELECT ... FOR UPDATE).
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db); // throws MirvoError
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit(); // throws MirvoError

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
