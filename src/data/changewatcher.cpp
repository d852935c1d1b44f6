/*
 * Gives a PostgreSQL database the PostgreSQL watcher and every other database the SQLite one.
 */
#include "changewatcher.h"

#include "engine.h"
#include "postgreschangewatcher.h"
#include "sqlitechangewatcher.h"

std::unique_ptr<ChangeWatcher> ChangeWatcher::forDatabase(QSqlDatabase db)
{
    if (isPostgres(db))
        return std::make_unique<PostgresChangeWatcher>(db);
    return std::make_unique<SqliteChangeWatcher>(db);
}
