// Benchmarks of the record of changes: a save with and without the record's triggers on both
// engines, and the history window over a record of a million changes (opening it, and the
// queries behind its filters).
#include "admin/historymodel.h"
#include "admin/historywindow.h"
#include "admin/resourcechanges.h"
#include "appointments/appointmentchanges.h"
#include "appointments/conflictquestion.h"
#include "benchserver.h"
#include "data/changelogreader.h"
#include "data/connection.h"
#include "data/resourcelistmodel.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "platform/errors.h"
#include "platform/wallclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Rows in the generated ChangeLog; part of the file name, and an existing file or database is
// reused once it holds at least this many.
constexpr int historyRecords = 1000000;
// Rows addAppointments writes before the timed saves, keys {S1} to {S10000}.
constexpr int saveAppointments = 10000;

void run(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    execOrThrow(q, statement);
}

qint64 count(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    execOrThrow(q, statement);
    // First column of the first row, or -1 when the statement yields no row.
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Takes away what records a change, as a database of an earlier version lacks it. Only until
// the database is opened again: opening makes the record anew.
void dropRecord(QSqlDatabase db, bool pg)
{
    // PostgreSQL has one logging trigger per table, SQLite three (insert, update, delete) plus the
    // ChangeContext table.
    const QStringList statements = pg
        ? QStringList { QStringLiteral("DROP TRIGGER mirvo_schedules_log ON Schedules"),
              QStringLiteral("DROP TRIGGER mirvo_res_log ON Res") }
        : QStringList { QStringLiteral("DROP TRIGGER ChangeLogSchedulesInsert"),
              QStringLiteral("DROP TRIGGER ChangeLogSchedulesUpdate"),
              QStringLiteral("DROP TRIGGER ChangeLogSchedulesDelete"),
              QStringLiteral("DROP TRIGGER ChangeLogResInsert"),
              QStringLiteral("DROP TRIGGER ChangeLogResUpdate"),
              QStringLiteral("DROP TRIGGER ChangeLogResDelete"), QStringLiteral("DROP TABLE ChangeContext") };
    for (const QString &statement : statements)
        run(db, statement);
}

// saveAppointments rows over five resources, in one statement on the engine.
void addAppointments(QSqlDatabase db, bool pg)
{
    // Both forms give a column i from 1 to saveAppointments: generate_series on PostgreSQL, a
    // recursive CTE named n on SQLite, which is why the SQLite FROM clause is just n.
    const QString rows
        = pg ? QStringLiteral("generate_series(1, %1) AS n(i)").arg(saveAppointments) : QStringLiteral("n");
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < %1) ")
                                  .arg(saveAppointments);
    // Row i starts i hours after 2024-01-01 08:00 and ends half an hour later, on resource i % 5:
    // i = 3 is {S3}, 11:00 to 11:30, resource 3.
    const QString start = pg ? QStringLiteral("TIMESTAMP '2024-01-01 08:00' + i * INTERVAL '1 hour'")
                             : QStringLiteral("datetime('2024-01-01 08:00:00', '+' || i || ' hours')");
    const QString end = pg ? QStringLiteral("TIMESTAMP '2024-01-01 08:30' + i * INTERVAL '1 hour'")
                           : QStringLiteral("datetime('2024-01-01 08:30:00', '+' || i || ' hours')");
    run(db,
        QStringLiteral(
            "%1INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, MEK) "
            "SELECT '{S' || i || '}', %2, %3, 'Opgave ' || i, 'Kunde ' || i, 15780518, i % 5 FROM %4")
            .arg(with, start, end, rows));
}

// Saves one appointment through the program's service as often as the benchmark asks, its
// heading changing each time, so that every save is a change.
void measureSaves(benchmark::State &state, QSqlDatabase db)
{
    AppointmentChanges changes(db);
    Appointment row;
    row.start = wallClock(QDate(2024, 1, 15), QTime(8, 0));
    row.end = wallClock(QDate(2024, 1, 15), QTime(9, 0));
    row.heading = QStringLiteral("Eftersyn");
    row.notes = QStringLiteral("Kunde: Hansen\r\nTlf. 20 30 40 50\r\n");
    row.colour = 15780518;
    row.resource = 1;
    // create returns the stored key, which edit needs to find the row.
    row.key = changes.create(row);
    // Answers Theirs to every conflict question, whatever the row.
    const ConflictQuestion never = [](StoredRow) { return ConflictChoice::Theirs; };
    int n = 0;
    for (auto _ : state) {
        Appointment values = row;
        values.heading = QStringLiteral("Eftersyn %1").arg(++n);
        // A failed save marks the run as an error, but the loop goes on.
        if (!changes.edit(row, values, never))
            state.SkipWithError("the save was not written");
        // The written values become the next edit's before-values, matching what the database now
        // holds.
        row = values;
    }
    // How many records ChangeLog holds after the timed saves.
    state.counters["records"] = double(count(db, QStringLiteral("SELECT COUNT(*) FROM ChangeLog")));
}

void BM_SaveSqlite(benchmark::State &state)
{
    // One file per argument, removed first so each run starts from an empty schema.
    const QString path
        = QDir(QDir::tempPath()).filePath(QStringLiteral("mirvo-bench-save-%1.Mdb").arg(state.range(0)));
    QFile::remove(path);
    {
        // Closed at the block's end, so the timed connection is a separate opening of the finished
        // file.
        Connection made;
        made.createSqliteFile(path);
        createDatabase(made.database(), false, QDate(2024, 1, 15));
    }
    // Opening a file makes the record where it is missing: it is taken away after the opening.
    Connection c;
    c.openSqliteFile(path);
    addAppointments(c.database(), false);
    // Argument 0 measures saves without the record, argument 1 with it.
    if (state.range(0) == 0)
        dropRecord(c.database(), false);
    measureSaves(state, c.database());
}

void BM_SavePostgres(benchmark::State &state)
{
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError("MIRVO_BENCH_PG is not set");
        return;
    }
    // Dropped and recreated for each run, like the SQLite file.
    const QString conninfo
        = BenchServer::emptyDatabase(QStringLiteral("mirvo_bench_save_%1").arg(state.range(0)));
    Connection c;
    c.openServer(conninfo);
    addAppointments(c.database(), true);
    if (state.range(0) == 0)
        dropRecord(c.database(), true);
    // Refreshes the planner's statistics after the bulk insert; the SQLite variant does not run
    // it.
    run(c.database(), QStringLiteral("ANALYZE"));
    measureSaves(state, c.database());
}

// A million records: every 90 seconds from 2021-01-04 07:00 on (nearly three years) one change
// of one of 50,000 appointments over five resources, made, changed or deleted in turn, from five
// workstations, two records to a change.
QString historyRows(bool pg)
{
    // 50,000 distinct keys, repeating: i = 123456 gives {B0000023456}.
    const QString key = pg ? QStringLiteral("'{B' || lpad((i % 50000)::text, 10, '0') || '}'")
                           : QStringLiteral("printf('{B%010d}', i % 50000)");
    // Local time runs one hour ahead of UTC, both in 90-second steps; SQLite's %f writes seconds
    // with fractions.
    const QString local = pg
        ? QStringLiteral("TIMESTAMP '2021-01-04 07:00' + i * INTERVAL '90 seconds'")
        : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', '2021-01-04 07:00:00', '+' || (i * 90) || "
                         "' seconds')");
    const QString utc = pg
        ? QStringLiteral("TIMESTAMP '2021-01-04 06:00' + i * INTERVAL '90 seconds'")
        : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', '2021-01-04 06:00:00', '+' || (i * 90) || "
                         "' seconds')");
    // The appointment's columns as JSON text, built by the engine for each i; the same text serves
    // as both before and after value.
    const QString row = [&](const QString &subject) {
        const QString pairs = QStringLiteral(
            "'KEYFIELD', %1, 'STARTTIME', '2024-01-15 08:00:00', 'ENDTIME', '2024-01-15 09:00:00', "
            "'SUBJECT', %2, 'NOTES', 'Kunde ' || (i % 1000) || ' Tlf. ' || (i % 100000 * 7919 % 100000000), "
            "'COLOR', 15780518, 'IMAGE', NULL, 'CAPTION', NULL, 'MEK', i % 5")
                                  .arg(key, subject);
        return pg ? QStringLiteral("json_build_object(%1)::text").arg(pairs)
                  : QStringLiteral("json_object(%1)").arg(pairs);
    }(QStringLiteral("'Opgave ' || (i % 50000)"));
    // Two consecutive records share a change id: i = 6 and i = 7 both give {C0000000003}.
    const QString change = pg ? QStringLiteral("'{C' || lpad((i / 2)::text, 10, '0') || '}'")
                              : QStringLiteral("printf('{C%010d}', i / 2)");
    // i % 3 chooses the operation: 0 insert/create, 1 update/edit, 2 delete. The CASEs without
    // ELSE give NULL, so inserts have no RowBefore and deletes no RowAfter: i = 5 is a delete with
    // only RowBefore.
    return QStringLiteral("SELECT %1, %2, 'kasse-' || (i % 5), 'bruger' || (i % 7), %3, 'Schedules', "
                          "CASE i % 3 WHEN 0 THEN 'insert' WHEN 1 THEN 'update' ELSE 'delete' END, "
                          "CASE i % 3 WHEN 0 THEN 'create' WHEN 1 THEN 'edit' ELSE 'delete' END, %4, "
                          "CASE WHEN i % 3 <> 0 THEN %5 END, CASE WHEN i % 3 <> 2 THEN %5 END")
        .arg(local, utc, change, key, row);
}

// Includes the table name so it completes INSERT INTO; the column order matches the SELECT of
// historyRows.
const QString historyColumns = QStringLiteral(
    "ChangeLog (TimeLocal, TimeUtc, Workstation, UserName, ChangeId, TableName, Operation, Command, RowKey, "
    "RowBefore, RowAfter)");

// The SQLite file with a million records, made once and kept in the temporary folder.
QString historyFile()
{
    const QString path
        = QDir(QDir::tempPath()).filePath(QStringLiteral("mirvo-bench-history-%1.Mdb").arg(historyRecords));
    // An unreadable file throws MirvoError, which is swallowed so the file is generated again.
    if (QFile::exists(path)) {
        try {
            Connection c;
            c.openSqliteFile(path);
            if (count(c.database(), QStringLiteral("SELECT COUNT(*) FROM ChangeLog")) >= historyRecords)
                return path;
        } catch (const MirvoError &) { }
    }
    std::fprintf(stderr, "Generating %s with %d records of changes...\n", qPrintable(path), historyRecords);
    QFile::remove(path);
    Connection c;
    c.createSqliteFile(path);
    createDatabase(c.database(), true, QDate(2024, 1, 15));
    // Exactly historyRecords rows, i from 0 to historyRecords - 1, in one statement.
    run(c.database(),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO %2 %3 FROM n")
            .arg(historyRecords - 1)
            .arg(historyColumns, historyRows(false)));
    // Gathers statistics for the query planner after the bulk insert.
    run(c.database(), QStringLiteral("ANALYZE"));
    return path;
}

// The PostgreSQL database with a million records, made once and kept on the cluster.
QString historyServer()
{
    const QString name = QStringLiteral("mirvo_bench_history");
    const QString conninfo = BenchServer::clusterConninfo() + QStringLiteral(" dbname=") + name;
    // A missing database fails the connection; the error is caught and leads to generation.
    try {
        Connection c;
        c.connectServer(conninfo);
        if (count(c.database(), QStringLiteral("SELECT COUNT(*) FROM ChangeLog")) >= historyRecords)
            return conninfo;
    } catch (const MirvoError &) { }
    std::fprintf(stderr, "Generating PostgreSQL database %s with %d records of changes...\n",
        qPrintable(name), historyRecords);
    Connection admin;
    // The cluster string alone has no dbname, so the drop and create run outside the database they
    // name.
    admin.connectServer(BenchServer::clusterConninfo());
    run(admin.database(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    run(admin.database(), QStringLiteral("CREATE DATABASE %1").arg(name));
    Connection c;
    c.connectServer(conninfo);
    createDatabase(c.database(), true, QDate(2024, 1, 15));
    // generate_series gives i from 0 to historyRecords - 1, as the SQLite CTE does.
    run(c.database(),
        QStringLiteral("INSERT INTO %1 %2 FROM generate_series(0, %3) AS n(i)")
            .arg(historyColumns, historyRows(true))
            .arg(historyRecords - 1));
    run(c.database(), QStringLiteral("ANALYZE"));
    return conninfo;
}

// Opens the history window over the whole record, newest first, until it is painted.
void measureWindowOpen(benchmark::State &state, QSqlDatabase db)
{
    AppointmentChanges appointments(db);
    ResourceChanges resources(db);
    ResourceListModel resourceList(db);
    resourceList.reopen();
    // The window takes the model; the change services and resource list are declared before it, so
    // they are destroyed after it.
    HistoryWindow window(std::make_unique<HistoryModel>(db, RegionalSettings::danish(), builtInText),
        &appointments, &resources, &resourceList, RegionalSettings::danish(), builtInText);
    // Shown at a fixed size so every run paints the same area.
    window.resize(1280, 800);
    window.show();
    for (auto _ : state) {
        // Each iteration reopens at 1 November 2023; repaint paints at once and processEvents runs
        // what the opening queued, so both fall inside the timing.
        window.open(QDate(2023, 11, 1));
        window.repaint();
        QCoreApplication::processEvents();
    }
    // Rows the model holds after the last opening.
    state.counters["rows"] = double(window.model()->rowCount());
}

enum class Query
{
    OneDay, // a day in the middle: the first page
    OneAppointment, // one appointment's records
    Resource, // a resource: read a stretch at a time until the first page is full
    RareTextStretch, // a text found nowhere: one stretch, the work between two turns of the event loop
};

void measureQuery(benchmark::State &state, QSqlDatabase db)
{
    ChangeLogFilter filter;
    // state.range(0) comes from DenseRange(0, 3) and follows the order of the enumerators.
    switch (Query(state.range(0))) {
    case Query::OneDay:
        // Inside the record, which runs from January 2021 to late 2023.
        filter.from = filter.to = QDate(2022, 6, 15);
        break;
    case Query::OneAppointment:
        // Key number 12345 recurs every 50,000 records: 20 of the million.
        filter.rowKey = QStringLiteral("{B0000012345}");
        break;
    case Query::Resource:
        filter.resource = 3;
        break;
    case Query::RareTextStretch:
        filter.text = QStringLiteral("xyzzy");
        break;
    }
    // Made once; each read is given its start position, so the same reader serves every iteration.
    const ChangeLogReader reader(db, filter);
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset each iteration, so every run starts from the newest record.
        std::optional<ChangeLogPosition> next;
        rows = 0;
        do {
            // Reads pieces of at most pageSize records until a page is full or the record ends;
            // RareTextStretch stops after one piece, however few it found.
            const ChangeLogReader::Piece piece = reader.read(next, HistoryModel::pageSize);
            rows += piece.records.size();
            next = piece.next;
            if (piece.atEnd)
                break;
        } while (Query(state.range(0)) != Query::RareTextStretch && rows < HistoryModel::pageSize);
    }
    // Rows counted in the last iteration.
    state.counters["rows"] = double(rows);
}

void BM_HistoryOpenSqlite(benchmark::State &state)
{
    Connection c;
    // historyFile may first generate the million records, before measureWindowOpen starts timing.
    c.openSqliteFile(historyFile());
    measureWindowOpen(state, c.database());
}

void BM_HistoryOpenPostgres(benchmark::State &state)
{
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError("MIRVO_BENCH_PG is not set");
        return;
    }
    Connection c;
    // The history database is built on the cluster the first time, before measuring starts.
    c.openServer(historyServer());
    measureWindowOpen(state, c.database());
}

void BM_HistoryQuerySqlite(benchmark::State &state)
{
    Connection c;
    c.openSqliteFile(historyFile());
    measureQuery(state, c.database());
}

void BM_HistoryQueryPostgres(benchmark::State &state)
{
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError("MIRVO_BENCH_PG is not set");
        return;
    }
    Connection c;
    c.openServer(historyServer());
    measureQuery(state, c.database());
}

} // namespace

// Argument 0 without the record of changes, 1 with it.
BENCHMARK(BM_SaveSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePostgres)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOpenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOpenPostgres)->Unit(benchmark::kMillisecond);
// Arguments 0 to 3, one per Query.
BENCHMARK(BM_HistoryQuerySqlite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryQueryPostgres)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
