#include "sqliteengine.h"

#include "sqlerror.h"

#include <QSqlQuery>

namespace {
// How long one attempt of a statement waits for another copy's write inside SQLite. Short, so
// the window is never held: longer waits go through DatabaseWait, which keeps the window alive.
constexpr int busyTimeoutMs = 20;
} // namespace

void SqliteEngine::configure(QSqlDatabase &db, const QString &path)
{
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
}

void SqliteEngine::afterOpen(QSqlDatabase &db)
{
    // Copies of the program may share the file on a network folder: keep the rollback journal.
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("PRAGMA journal_mode=DELETE"));
}
