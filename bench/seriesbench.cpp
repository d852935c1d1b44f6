// Benchmarks of repeating bookings on both engines: saving a weekly series over two years,
// changing "Alle" on it, the daily extension when nothing is due among 1,000 series, the
// grid's re-read of 1,000,000 rows with 1,000 weekly series among them, and what describing a
// week of their occurrences adds to it.
#include "appointments/serieschanges.h"
#include "benchdatabase.h"
#include "benchserver.h"
#include "data/connection.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/defaulttexts.h"
#include "data/schedulerange.h"
#include "data/schema.h"
#include "data/seriesplan.h"
#include "data/seriesrows.h"
#include "data/seriesstore.h"
#include "data/seriestables.h"
#include "data/sqlerror.h"
#include "data/transaction.h"
#include "platform/guid.h"
#include "platform/regionalsettings.h"
#include "platform/wallclock.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

// The re-read of BM_Reread (mirvo-bench.cpp).
void measureWeekReread(benchmark::State &state, const Connection &connection, const QDate &monday);

namespace {

const QDate today(2026, 6, 10);

Series weeklySeries(const QDateTime &start, int resource)
{
    Series s;
    s.rule.rrule = QStringLiteral("FREQ=WEEKLY");
    s.rule.start = start;
    s.length = 3600;
    s.resource = resource;
    s.heading = QStringLiteral("Fysioterapi");
    s.notes = QStringLiteral("Ryg\r\n");
    s.colour = 255;
    return s;
}

// A new, empty database with the series tables: an SQLite file (engine 0) or a PostgreSQL
// database on the benchmark cluster (engine 1). False, with the reason given to the
// benchmark, when there is no cluster.
struct SeriesDatabase
{
    QTemporaryDir folder;
    Connection connection;

    bool open(benchmark::State &state, int engine, QString name, bool details = false)
    {
        if (details)
            name += QStringLiteral("_details");
        if (engine == 0) {
            connection.createSqliteFile(folder.filePath(QStringLiteral("DbPlanner.Mdb")));
            createDatabase(connection.database(), false, today);
        } else {
            if (BenchServer::clusterConninfo().isEmpty()) {
                state.SkipWithError("MIRVO_BENCH_PG is not set");
                return false;
            }
            connection.openServer(BenchServer::emptyDatabase(name));
        }
        ensureSeriesTables(connection.database());
        if (details) {
            ensureCustomerTables(connection.database());
            ensureSeriesDetails(connection.database());
        }
        return true;
    }
    QSqlDatabase db() const { return connection.database(); }
};

const char *engineLabel(int engine)
{
    return engine == 0 ? "SQLite" : "PostgreSQL";
}

// With customers in use as well (arg 1 = 1), the series carries a customer and a status to
// every row it makes: one BookingDetails row per occurrence besides.
void giveCustomer(Series &series, SeriesDatabase &data)
{
    BookingDetails details;
    details.customer = CustomerStore(data.db()).insert(
        { 0, QStringLiteral("Anne Holm"), QStringLiteral("61728394"), QString(), QString() });
    details.status = BookingStatus::Confirmed;
    series.details = details;
}

// Saving a weekly series over two years: the series, 104 rows and their links, one transaction.
void BM_SeriesSave(benchmark::State &state)
{
    const bool details = state.range(1) != 0;
    SeriesDatabase data;
    if (!data.open(state, int(state.range(0)), QStringLiteral("mirvo_bench_series_save"), details))
        return;
    SeriesStore store(data.db());
    Series series = weeklySeries(wallClock(QDate(2026, 6, 16), QTime(10, 0)), 1);
    if (details)
        giveCustomer(series, data);
    std::size_t rows = 0;
    for (auto _ : state) {
        const SeriesChange made = store.create(series, today);
        rows = made.appointments.size();
        state.PauseTiming();
        store.deleteAll(made.series.front().after->key);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(engineLabel(int(state.range(0)))) + (details ? ", with customer" : ""));
    state.counters["rows"] = double(rows);
}

// "Alle" on that series: a new heading in every row from today on.
void BM_SeriesChangeAll(benchmark::State &state)
{
    const bool details = state.range(1) != 0;
    SeriesDatabase data;
    if (!data.open(state, int(state.range(0)), QStringLiteral("mirvo_bench_series_all"), details))
        return;
    SeriesStore store(data.db());
    Series values = weeklySeries(wallClock(QDate(2026, 6, 16), QTime(10, 0)), 1);
    if (details)
        giveCustomer(values, data);
    const QString key = store.create(values, today).series.front().after->key;
    std::size_t rows = 0;
    int n = 0;
    for (auto _ : state) {
        values.heading = QStringLiteral("Genoptræning %1").arg(++n);
        rows = store.changeAll(key, values, today).appointments.size();
    }
    state.SetLabel(std::string(engineLabel(int(state.range(0)))) + (details ? ", with customer" : ""));
    state.counters["rows"] = double(rows);
}

// The daily extension among 1,000 weekly series when none is due. Arg 1: the first copy to
// start on a day, which claims the day and looks for due series; arg 0: every later start that
// day, which finds the day claimed. Each series begins a week before the horizon, so that its
// next occurrence lies beyond it; what the extension reads does not grow with the rows made.
void BM_SeriesExtendNothingDue(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const bool firstOfDay = state.range(1) != 0;
    SeriesDatabase data;
    if (!data.open(state, engine, QStringLiteral("mirvo_bench_series_extend")))
        return;
    {
        Transaction transaction(data.db());
        SeriesRows rows(data.db());
        const QDateTime start = wallClock(seriesHorizon(today).date().addDays(-7), QTime(10, 0));
        for (int i = 0; i < 1000; ++i)
            rows.apply(planCreate(weeklySeries(start.addSecs(60 * (i % 600)), i % 5), today, std::nullopt,
                [] { return newGuid(); }));
        transaction.commit();
    }
    SeriesStore store(data.db());
    store.extend(today);
    QSqlQuery reset(data.db());
    std::size_t made = 0;
    for (auto _ : state) {
        if (firstOfDay) {
            state.PauseTiming();
            execOrThrow(reset, QStringLiteral("UPDATE ScheduleSeriesDay SET EXTENDED = ''"));
            state.ResumeTiming();
        }
        made += store.extend(today).appointments.size();
    }
    state.SetLabel(
        std::string(engineLabel(engine)) + (firstOfDay ? ", first start of the day" : ", day claimed"));
    state.counters["rows_made"] = double(made);
}

// The 1,000,000-row file with 1,000 weekly series over two years added (104,000 more rows),
// kept beside it. The series book resources 5 to 9, so that the week re-read shows the same
// rows as BM_Reread/1000000 while the tables hold the series and their rows besides.
QString seriesFile()
{
    const BenchDatabase &bench = BenchDatabase::get(1000000);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("mirvo-bench-1000000-series.Mdb"));
    if (QFile::exists(path))
        return path;
    std::fprintf(stderr, "Adding 1,000 series to a copy of %s...\n", qPrintable(bench.path));
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile::copy(bench.path, partial);
    {
        Connection connection;
        connection.openSqliteFile(partial);
        QSqlDatabase db = connection.database();
        ensureSeriesTables(db);
        Transaction transaction(db);
        SeriesRows rows(db);
        const QDate seriesToday = bench.middleMonday().addDays(-364);
        for (int i = 0; i < 1000; ++i) {
            const QDateTime start = wallClock(seriesToday.addDays(i % 7), QTime(7 + i % 11, 0));
            rows.apply(planCreate(
                weeklySeries(start, 5 + i % 5), seriesToday, std::nullopt, [] { return newGuid(); }));
        }
        transaction.commit();
    }
    QFile::rename(partial, path);
    return path;
}

// What the re-read adds with repeating bookings on: the week's occurrences described for the
// grid's marks and tooltips, a week of the five resources that the 1,000 series book (1,000
// occurrences).
void BM_DescribeOccurrences(benchmark::State &state)
{
    Connection connection;
    connection.openSqliteFile(seriesFile());
    const QDateTime monday = wallClock(BenchDatabase::get(1000000).middleMonday(), QTime(0, 0));
    std::vector<AppointmentItem> items;
    for (Appointment &row : readScheduleRange(connection.database(), 5, 9, monday, monday.addDays(7)))
        items.push_back(appointmentItem(std::move(row)));
    SeriesChanges series(connection.database(), nullptr, {});
    series.setEnabled(true);
    const RepeatTexts texts = [](int number) { return builtInLanguageText(std::nullopt, number); };
    for (auto _ : state) {
        series.describe(items, RegionalSettings::danish(), texts);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["occurrences"] = double(items.size());
}

// BM_Reread/1000000 on that file: the series tables cost the re-read nothing.
void BM_RereadSeries(benchmark::State &state)
{
    Connection connection;
    connection.openSqliteFile(seriesFile());
    measureWeekReread(state, connection, BenchDatabase::get(1000000).middleMonday());
}

} // namespace

BENCHMARK(BM_SeriesSave)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesChangeAll)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesExtendNothingDue)
    ->Args({ 0, 0 })
    ->Args({ 0, 1 })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RereadSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescribeOccurrences)->Unit(benchmark::kMillisecond);
