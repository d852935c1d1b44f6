/*
 * Keeps a table of marks that says an SQLite file owes a VACUUM, and runs that VACUUM on a
 * connection of its own. markDue adds a row, and isDue checks for any row. compact vacuums and
 * then removes only the marks that were there when it began.
 */
#include "filecompaction.h"

#include "catalogue.h"
#include "platform/errors.h"
#include "sqlerror.h"
#include "sqlitehandle.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {

// The marks: one row per erasure since the last compaction.
constexpr char markTable[] = "CompactionDue";
// Engine steps between two looks at the stop flag.
constexpr int stepsPerLook = 1000;

// Progress callback for SQLite: a nonzero return interrupts the statement in progress, so a set
// flag ends a running VACUUM.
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
    if (!Catalogue::hasSqliteObject(db, QStringLiteral("table"), QString::fromLatin1(markTable)))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(markTable));
    return q.next();
}

void compact(const QString &path, const std::atomic_bool *stop)
{
    const SqliteHandle db(path, SQLITE_OPEN_READWRITE);
    // Whatever the marks' rows held is overwritten as they go.
    db.exec("PRAGMA secure_delete = ON");
    if (stop)
        sqlite3_progress_handler(db.get(), stepsPerLook, stopWanted, const_cast<std::atomic_bool *>(stop));
    const QByteArray table(markTable);
    if (db.number("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'") == 0)
        return;
    // Taken before the VACUUM, so marks inserted while it runs have higher ids and outlive the
    // DELETE below; ids start at 1, so a result of 0 is taken as no mark.
    const qint64 lastMark = db.number("SELECT MAX(id) FROM " + table);
    if (lastMark == 0)
        return;
    if (stop && *stop)
        throw MirvoError(QStringLiteral("the compaction was stopped"));
    db.exec("VACUUM");
    db.exec("DELETE FROM " + table + " WHERE id <= " + QByteArray::number(lastMark));
}

} // namespace FileCompaction
