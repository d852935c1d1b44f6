/*
 * Wraps SQLite's online backup API for copies made while other connections go on using the
 * database. Both public copies open handles of their own and go through backup, which steps the
 * copy and sorts the outcome into done, stopped, locked too long or failed. copyDatabase copies in
 * parts; copyIntoLiveDatabase copies everything in one step.
 */
#include "sqlitefilecopy.h"

#include "data/sqlitehandle.h"
#include "platform/errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <sqlite3.h>

namespace {

// Pages copied per step while the copy still goes in parts.
constexpr int pagesPerStep = 256;
// Steps that start again because another connection wrote, before the rest goes in one step.
constexpr int restartsBeforeWholeStep = 3;
// How long the copy may find the database locked, without a step done, before it gives up.
constexpr int lockedPatienceMs = 60000;
constexpr int pauseBetweenStepsMs = 2;

bool retryable(int rc)
{
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

void backup(const SqliteHandle &from, const SqliteHandle &into, bool oneStep, const std::atomic_bool *stop)
{
    sqlite3_backup *copy = sqlite3_backup_init(into.get(), "main", from.get(), "main");
    if (!copy)
        throw MirvoError(into.reason());
    int restarts = 0;
    int lastRemaining = -1;
    int rc = SQLITE_OK;
    QElapsedTimer sinceLastStep;
    sinceLastStep.start();
    while (!(stop && *stop)) {
        // -1 copies every remaining page at once: used from the start for a live restore and, for
        // ordinary copies, once restarts reaches 3.
        rc = sqlite3_backup_step(copy, oneStep || restarts >= restartsBeforeWholeStep ? -1 : pagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        // A busy or locked step waits 10 ms and tries again; the copy gives up only after 60 s
        // with no successful step, since sinceLastStep restarts only after a step that worked.
        if (retryable(rc)) {
            if (sinceLastStep.hasExpired(lockedPatienceMs))
                break;
            QThread::msleep(10);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        sinceLastStep.restart();
        // Another connection's write starts the copy again from its first page.
        const int remaining = sqlite3_backup_remaining(copy);
        // A remaining count that grew means the copy began again; e.g. 40 pages left and then 900
        // counts as one restart.
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        QThread::msleep(pauseBetweenStepsMs);
    }
    // The backup object is freed in every case before the outcome is judged.
    sqlite3_backup_finish(copy);
    if (stop && *stop)
        throw MirvoError(QStringLiteral("the copy was stopped"));
    if (rc != SQLITE_DONE)
        throw MirvoError(retryable(rc) ? QStringLiteral("the database stayed locked") : into.reason());
}

} // namespace

namespace SqliteFileCopy {

void copyDatabase(const QString &source, const QString &target, const std::atomic_bool *stop)
{
    const SqliteHandle from(source, SQLITE_OPEN_READONLY);
    const SqliteHandle into(target, SQLITE_OPEN_READWRITE);
    backup(from, into, false, stop);
}

void copyIntoLiveDatabase(const QString &backupPath, const QString &live)
{
    const SqliteHandle from(backupPath, SQLITE_OPEN_READONLY);
    const SqliteHandle into(live, SQLITE_OPEN_READWRITE);
    backup(from, into, true, nullptr);
}

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

} // namespace SqliteFileCopy
