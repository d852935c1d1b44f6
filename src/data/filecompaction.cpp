#include "filecompaction.h"

#include "platform/errors.h"
#include "sqlerror.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {

// The marks: one row per erasure since the last compaction.
constexpr char markTable[] = "CompactionDue";
// How long the compaction waits for other connections' reads and writes to end.
constexpr int busyTimeoutMs = 10000;
// Engine steps between two looks at the stop flag.
constexpr int stepsPerLook = 1000;

class Handle
{
public:
    explicit Handle(const QString &path)
    {
        const int rc
            = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw MirvoError(QStringLiteral("%1: %2").arg(path, reason()));
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    sqlite3 *get() const { return m_db; }
    QString reason() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    }

    void exec(const QByteArray &statement) const
    {
        if (sqlite3_exec(m_db, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw MirvoError(reason());
    }

    // The first column of the first row as a number; 0 for no row or NULL.
    sqlite3_int64 number(const QByteArray &statement) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, statement.constData(), -1, &s, nullptr) != SQLITE_OK)
            throw MirvoError(reason());
        const int rc = sqlite3_step(s);
        const sqlite3_int64 value = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw MirvoError(reason());
        return value;
    }

private:
    sqlite3 *m_db = nullptr;
};

int stopWanted(void *stop)
{
    return static_cast<const std::atomic_bool *>(stop)->load() ? 1 : 0;
}

} // namespace

namespace FileCompaction {

void markDue(QSqlDatabase db)
{
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY)").arg(markTable));
    execOrThrow(q, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(markTable));
}

bool isDue(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execOrThrow(
        q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(markTable));
    if (!q.next())
        return false;
    execOrThrow(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(markTable));
    return q.next();
}

void compact(const QString &path, const std::atomic_bool *stop)
{
    const Handle db(path);
    // Whatever the marks' rows held is overwritten as they go.
    db.exec("PRAGMA secure_delete = ON");
    if (stop)
        sqlite3_progress_handler(db.get(), stepsPerLook, stopWanted, const_cast<std::atomic_bool *>(stop));
    const QByteArray table(markTable);
    if (db.number("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'") == 0)
        return;
    const sqlite3_int64 lastMark = db.number("SELECT MAX(id) FROM " + table);
    if (lastMark == 0)
        return;
    if (stop && *stop)
        throw MirvoError(QStringLiteral("the compaction was stopped"));
    db.exec("VACUUM");
    db.exec("DELETE FROM " + table + " WHERE id <= " + QByteArray::number(lastMark));
}

} // namespace FileCompaction
