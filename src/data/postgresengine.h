#pragma once

#include <QSqlDatabase>
#include <QString>

// The per-connection setup of a PostgreSQL server connection.
namespace PostgresEngine {

inline constexpr char driverName[] = "QPSQL";

// A libpq connection string split into the fields Qt's driver takes. The driver joins them
// into a connection string again, quoting host, database, user and password itself.
struct ConnectionFields
{
    QString host;
    int port = -1;
    QString databaseName;
    QString userName;
    QString password;
    QString options; // every other keyword, quoted, separated by ';'
};

// Accepts the key=value form and the postgresql:// URI form, exactly as libpq reads them.
// Throws MirvoError with libpq's text when the string is malformed, and when a value other
// than host, database, user or password holds a ';', which the driver cannot pass on.
ConnectionFields splitConnectionString(const QString &conninfo);

// Before opening: every field of the connection string.
void configure(QSqlDatabase &db, const QString &conninfo);

// After opening: a statement waits for another connection's lock only briefly, then fails with
// lock_not_available and is tried again through DatabaseWait. No parallel workers: the
// program's statements read a few hundred rows through indexes, the planner overrates the rows
// longer than a day by far, and starting workers alone costs several times the whole read.
// Throws MirvoError.
void afterOpen(QSqlDatabase &db);

} // namespace PostgresEngine
