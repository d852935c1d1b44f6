/*
 * Wraps a connection of SQLite's own. It opens the file with the given flags and a busy timeout,
 * closes it on destruction, runs plain statements and reads single numbers. Every failure is
 * thrown with SQLite's message for the connection.
 */
#include "sqlitehandle.h"

#include "platform/errors.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// How long a statement waits for other connections' reads and writes to end.
constexpr int busyTimeoutMs = 10000;

} // namespace

SqliteHandle::SqliteHandle(const QString &path, int flags)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK)
        throw MirvoError(QStringLiteral("%1: %2").arg(path, reason()));
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
}

SqliteHandle::~SqliteHandle()
{
    sqlite3_close_v2(m_db);
}

QString SqliteHandle::reason() const
{
    // When the open could not even allocate a handle, m_db stays null and there is no message to
    // read.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

void SqliteHandle::exec(const QByteArray &statement) const
{
    if (sqlite3_exec(m_db, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw MirvoError(reason());
}

qint64 SqliteHandle::number(const QByteArray &statement) const
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, statement.constData(), -1, &s, nullptr) != SQLITE_OK)
        throw MirvoError(reason());
    const int rc = sqlite3_step(s);
    const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    // The statement is finalized before the step's result is judged, so it is freed on the error
    // path as well.
    sqlite3_finalize(s);
    // SQLITE_DONE means no row, which gives 0. Any other code besides a row is an error.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw MirvoError(reason());
    return value;
}
