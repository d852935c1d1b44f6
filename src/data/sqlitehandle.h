#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// A connection of SQLite's own to a database file, for the work Qt's driver cannot do: copying a
// file page by page while others use it, compacting it with a way to stop. Waits up to ten
// seconds for other connections' reads and writes. Every failure throws MirvoError.
class SqliteHandle
{
public:
    // `flags` as sqlite3_open_v2 takes them (SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE).
    SqliteHandle(const QString &path, int flags);
    ~SqliteHandle();
    SqliteHandle(const SqliteHandle &) = delete;
    SqliteHandle &operator=(const SqliteHandle &) = delete;

    sqlite3 *get() const { return m_db; }
    // The connection's last error.
    QString reason() const;
    void exec(const QByteArray &statement) const;
    // The first column of the first row as a number; 0 for no row or NULL.
    qint64 number(const QByteArray &statement) const;

private:
    sqlite3 *m_db = nullptr;
};
