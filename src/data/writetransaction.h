#pragma once

#include <QSqlDatabase>

// A transaction that checks a row and then writes it. On SQLite it takes the write lock at its
// start (BEGIN IMMEDIATE): a deferred transaction that reads first could find, when it comes to
// write, that another copy took the lock in between, and the two would wait for each other.
// PostgreSQL locks the rows the check reads (SELECT ... FOR UPDATE). Rolled back by the
// destructor unless commit() was called.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db); // throws MirvoError
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit(); // throws MirvoError

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
