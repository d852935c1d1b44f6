/*
 * Provides the PostgreSQL counterparts of the SQLite benchmark files on the cluster named by
 * MIRVO_BENCH_PG. database checks mirvo_bench_<n> by its row count and regenerates it when the
 * count is off or the database cannot be reached. Generation drops and recreates the database
 * through a connection to the cluster alone, builds the schema, adds the resources, writes all
 * appointments in one server-side INSERT, then appends longRow and runs ANALYZE. middleMonday
 * reuses BenchDatabase's calculation over the same dates, and emptyDatabase gives other benchmarks
 * a fresh schema.
 */
#include "benchserver.h"

#include "benchdatabase.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "platform/errors.h"

#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

namespace {

// Same first day as the SQLite files, so middleMonday gives both engines the same week.
const QDate generatedFrom(2000, 1, 3);

void onCluster(const QString &statement)
{
    // The cluster's string alone carries no dbname, so DROP and CREATE DATABASE do not run inside
    // the database they name.
    Connection admin;
    admin.connectServer(BenchServer::clusterConninfo());
    QSqlQuery q(admin.database());
    execOrThrow(q, statement);
}

qint64 rowCount(const QString &conninfo)
{
    try {
        Connection connection;
        connection.connectServer(conninfo);
        QSqlQuery q(connection.database());
        execOrThrow(q, QStringLiteral("SELECT COUNT(*) FROM Schedules"));
        return q.next() ? q.value(0).toLongLong() : -1;
    } catch (const MirvoError &) {
        // -1 on any MirvoError, such as a missing database; it never equals appointments + 1, so
        // database then generates.
        return -1;
    }
}

void generate(const QString &name, const QString &conninfo, int appointments)
{
    std::fprintf(stderr, "Generating PostgreSQL database %s with %d appointments...\n", qPrintable(name),
        appointments);
    onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    onCluster(QStringLiteral("CREATE DATABASE %1").arg(name));
    Connection connection;
    connection.connectServer(conninfo);
    QSqlDatabase db = connection.database();
    createDatabase(db, false, generatedFrom);
    ResourceStore resources(db);
    for (int k = 1; k < BenchDatabase::resources; ++k)
        resources.insertResourceAs(k, QStringLiteral("Ressource %1").arg(k));
    QSqlQuery q(db);
    const int perDay = BenchDatabase::resources * BenchDatabase::perResourceAndDay;
    const int days = (appointments + perDay - 1) / perDay;
    // As in the SQLite files: starts on the quarter hour 07:00-17:45, 15 to 120 minutes long.
    // Made on the server in one statement, not a round trip per row: the largest database
    // holds a million rows.
    execOrThrow(q, QStringLiteral("SELECT setseed(0.42)"));
    // For n from 0 to appointments - 1, the day is n / 70 and the resource (n % 70) / 14: n = 100
    // lands on the second day, resource 2. Notes and colour come from n rather than random(), and
    // the array index starts at 1.
    execOrThrow(q,
        QStringLiteral(
            "INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, MEK) "
            "SELECT '{B' || lpad(n::text, 10, '0') || '}', s, s + make_interval(mins => len), 'Opgave ' || "
            "n, "
            "'Kunde ' || (n % 1000) || E'\\r\\nTlf. ' || (n::bigint * 7919 % 100000000) || E'\\r\\n', "
            "(ARRAY[15780518, 65535, 12639424, 16776960, 15793151, 255, 65280, 16711935])[1 + n % 8], mek "
            "FROM (SELECT n, (n % %1) / %2 AS mek, "
            "DATE '%3' + n / %1 + make_interval(mins => 420 + 15 * floor(random() * 44)::int) AS s, "
            "15 * (1 + floor(random() * 8)::int) AS len FROM generate_series(0, %4) AS n) g")
            .arg(perDay)
            .arg(BenchDatabase::perResourceAndDay)
            .arg(generatedFrom.toString(Qt::ISODate))
            .arg(appointments - 1));
    AppointmentStore(db).insert(BenchDatabase::longRow(generatedFrom, days));
    execOrThrow(q, QStringLiteral("ANALYZE"));
}

} // namespace

QDate BenchServer::middleMonday(int appointments)
{
    const int perDay = BenchDatabase::resources * BenchDatabase::perResourceAndDay;
    BenchDatabase days;
    days.firstDay = generatedFrom;
    // lastDay = first + days - 1, as BenchDatabase::get sets it.
    days.lastDay = generatedFrom.addDays((appointments + perDay - 1) / perDay - 1);
    return days.middleMonday();
}

QString BenchServer::emptyDatabase(const QString &name)
{
    // Drops and recreates on every call, so whatever an earlier run wrote is gone.
    onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    onCluster(QStringLiteral("CREATE DATABASE %1").arg(name));
    const QString conninfo = clusterConninfo() + QStringLiteral(" dbname=") + name;
    Connection connection;
    connection.connectServer(conninfo);
    createDatabase(connection.database(), false, generatedFrom);
    return conninfo;
}

QString BenchServer::clusterConninfo()
{
    // Empty when the variable is unset; callers test isEmpty and skip.
    return qEnvironmentVariable("MIRVO_BENCH_PG");
}

QString BenchServer::database(int appointments)
{
    const QString name = QStringLiteral("mirvo_bench_%1").arg(appointments);
    // Later keywords win in a libpq connection string.
    const QString conninfo = clusterConninfo() + QStringLiteral(" dbname=") + name;
    // The + 1 is the long row.
    if (rowCount(conninfo) != appointments + 1)
        generate(name, conninfo, appointments);
    return conninfo;
}
