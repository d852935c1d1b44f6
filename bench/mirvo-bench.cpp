// Benchmarks of the schedule grid: re-reading a week of five resources through the real feed
// against growing databases (SQLite files, and a PostgreSQL server when MIRVO_BENCH_PG names
// one), the whole-window read it replaces, painting a full view, one frame of a block dragged
// over that view, the look for other workstations' changes when nothing changed, and the
// appointment list's search.
#include "benchdatabase.h"
#include "benchserver.h"
#include "data/appointmentlistmodel.h"
#include "data/changewatcher.h"
#include "data/connection.h"
#include "data/schedulerange.h"
#include "data/searchindex.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridnowline.h"
#include "schedule/plannergrid.h"
#include "testsupport/stallmeter.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

ResourceMap fiveResources()
{
    return buildResourceMap(
        0, 4, [](int k) -> std::optional<QString> { return QStringLiteral("Ressource %1").arg(k); });
}

// The week from `monday` of resources 0 to 4 side by side (35 columns).
PlannerView week(const QDate &monday)
{
    PlannerView view;
    view.mode = ViewMode::daysPerResource;
    view.numberOfDays = 7;
    view.numberOfResources = 5;
    view.day = monday;
    view.firstResource = 0;
    view.lastResource = 4;
    return view;
}

// That week in 5-minute rows, 07:00 to 18:55, and read through the grid's feed.
void showWeek(PlannerGrid &grid, DayScheduleFeed &feed, const Connection &connection, const QDate &monday)
{
    const PlannerView view = week(monday);
    grid.setView({ view.mode, view.numberOfDays, view.numberOfResources, view.day }, fiveResources());
    grid.setDisplayScale(12);
    grid.applyTimeLayout({ 5, 14, 37 }, loadOpeningHours({}, false));
    feed.setDatabase(connection.database());
    feed.read(view);
}

// Re-reads the week from `monday` of resources 0 to 4 through the grid's feed, as often as
// the benchmark asks.
void measureReread(benchmark::State &state, const Connection &connection, const QDate &monday)
{
    PlannerGrid grid;
    DayScheduleFeed feed(&grid);
    showWeek(grid, feed, connection, monday);
    for (auto _ : state) {
        feed.read(week(monday));
        benchmark::DoNotOptimize(grid.model().blocks().data());
    }
    state.counters["blocks"] = double(grid.model().blocks().size());
}

void BM_Reread(benchmark::State &state)
{
    const BenchDatabase &bench = BenchDatabase::get(int(state.range(0)));
    Connection connection;
    connection.openSqliteFile(bench.path);
    measureReread(state, connection, bench.middleMonday());
}

// The same re-read against the PostgreSQL server over loopback.
void BM_RereadPostgres(benchmark::State &state)
{
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError(
            "MIRVO_BENCH_PG is not set (bench.sh starts a cluster when PostgreSQL is installed)");
        return;
    }
    const int appointments = int(state.range(0));
    Connection connection;
    connection.openServer(BenchServer::database(appointments));
    measureReread(state, connection, BenchServer::middleMonday(appointments));
}

// The searches of the appointment list at 1,000,000 rows: what each keystroke costs, from the
// request to the first page of rows in the model. The rows are read on the search's own thread,
// so the time is wall-clock time until they are there; the event loop of the window's thread
// runs meanwhile, and `longest_held_ms` is the longest it was held (StallMeter of the tests):
// what the user feels while typing.
struct FindCase
{
    const char *label;
    const char *text;
    int fromYear; // 0: open
    int toYear;
};
const FindCase findCases[] = {
    { "one row, by heading", "opgave 987654", 0, 0 },
    { "about 1,000 rows, by text", "kunde 517", 0, 0 },
    { "about 1,000 rows, within a year", "kunde 517", 2020, 2020 },
    { "every row", "kunde", 0, 0 },
    { "a resource's name", "ressource 3", 0, 0 },
    { "no row", "xyzzy", 0, 0 },
    { "no row, two characters", "zq", 0, 0 },
    { "no text, within a year", "", 2020, 2020 },
};
constexpr int findCaseCount = int(std::size(findCases));

void runFind(benchmark::State &state, QSqlDatabase db)
{
    // As a copy with the search turned on finds the database: the first time, this builds the index.
    ensureSearchIndex(db);
    const FindCase &c = findCases[state.range(0)];
    const AppointmentFilter filter { QString::fromUtf8(c.text),
        c.fromYear ? QDate(c.fromYear, 1, 1) : QDate(), c.toYear ? QDate(c.toYear, 12, 31) : QDate() };
    AppointmentListModel model(db, RegionalSettings::danish());
    qint64 held = 0;
    qint64 stalled = 0;
    for (auto _ : state) {
        StallMeter stalls;
        model.search(filter);
        while (model.reading() != AppointmentListModel::Reading::Nothing)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalls.finish();
        held = std::max(held, stalls.longestHeldMs());
        stalled = std::max(stalled, stalls.longestMs());
    }
    state.SetLabel(c.label);
    state.counters["rows"] = double(model.rowCount());
    state.counters["longest_held_ms"] = double(held);
    state.counters["longest_stall_ms"] = double(stalled);
}

void BM_FindSqlite(benchmark::State &state)
{
    Connection connection;
    connection.openSqliteFile(BenchDatabase::get(1000000).path);
    runFind(state, connection.database());
}

void BM_FindPostgres(benchmark::State &state)
{
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError(
            "MIRVO_BENCH_PG is not set (bench.sh starts a cluster when PostgreSQL is installed)");
        return;
    }
    Connection connection;
    connection.openServer(BenchServer::database(1000000));
    runFind(state, connection.database());
}

// One look for other workstations' changes on an SQLite file when nothing changed: what shared
// use costs a few times a second.
void BM_ChangeCheckSqlite(benchmark::State &state)
{
    const BenchDatabase &bench = BenchDatabase::get(int(state.range(0)));
    Connection connection;
    connection.openSqliteFile(bench.path);
    const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(connection.database());
    int changes = 0;
    QObject::connect(watcher.get(), &ChangeWatcher::changed, [&changes] { ++changes; });
    for (auto _ : state)
        watcher->check();
    state.counters["changes"] = changes;
}

void BM_RereadFullWindow(benchmark::State &state)
{
    const BenchDatabase &bench = BenchDatabase::get(int(state.range(0)));
    Connection connection;
    connection.openSqliteFile(bench.path);
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<Appointment> all = readScheduleWindow(connection.database(), 0, 4);
        rows = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["rows"] = double(rows);
}

// Argument 1: with the time line shown across the five columns of Wednesday 12:07 and its
// date headings marked, as the screen paints them.
void BM_PaintFullView(benchmark::State &state)
{
    const BenchDatabase &bench = BenchDatabase::get(100000);
    Connection connection;
    connection.openSqliteFile(bench.path);
    PlannerGrid grid;
    grid.resize(1920, 1080);
    DayScheduleFeed feed(&grid);
    showWeek(grid, feed, connection, bench.middleMonday());
    const bool nowLine = state.range(0) != 0;
    const QDateTime wednesday(bench.middleMonday().addDays(2), QTime(12, 7));
    grid.setClock([wednesday] { return wednesday; });
    grid.setNowLineShown(nowLine);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.paintView(painter, QRectF(0, 0, image.width(), image.height()), nowLine);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["blocks"] = double(grid.model().blocks().size());
    state.counters["rows"] = double(grid.model().timeLayout().rowCount());
    state.counters["line_columns"] = double(grid.nowLine()->marks().columns.size());
}

// Counts what the viewport paints: events and pixels.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

void sendMouse(QWidget *to, QEvent::Type type, const QPointF &at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// One frame of a block dragged over the view of BM_PaintFullView on screen: the pointer moves
// to the next row, the grid finds the landing and its ghost, and the window repaints what changed.
void BM_DragFrame(benchmark::State &state)
{
    const BenchDatabase &bench = BenchDatabase::get(100000);
    Connection connection;
    connection.openSqliteFile(bench.path);
    PlannerGrid grid;
    grid.resize(1920, 1080);
    DayScheduleFeed feed(&grid);
    showWeek(grid, feed, connection, bench.middleMonday());
    grid.setBlocksEditable(true);
    grid.show();
    QApplication::processEvents();

    // A block of the middle of the view, grabbed in its middle.
    const GridGeometry g = grid.geometry();
    QPointF grab;
    int column = -1;
    for (const PlacedBlock &b : grid.model().blocks()) {
        const QRectF r = g.blockRect(b, grid.model().timeLayout());
        if (!b.bar && b.column >= 15 && r.height() > 30 && g.bodyArea().contains(r)) {
            grab = r.center();
            column = b.column;
            break;
        }
    }
    if (column < 0) {
        state.SkipWithError("no block to drag");
        return;
    }
    QWidget *area = grid.viewport();
    sendMouse(area, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    PaintCounter counter;
    area->installEventFilter(&counter);
    int frame = 0;
    for (auto _ : state) {
        const int row = 10 + (frame++ % 40);
        sendMouse(area, QEvent::MouseMove, g.cellRect(column + 1, row).center(), Qt::LeftButton);
        QApplication::processEvents();
    }
    area->removeEventFilter(&counter);
    sendMouse(area, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    state.counters["paints"] = double(counter.paints) / double(std::max(1, frame));
    state.counters["pixels"] = double(counter.pixels) / double(std::max(1, counter.paints));
}

} // namespace

// The re-read of BM_Reread, for the series benchmarks (seriesbench.cpp).
void measureWeekReread(benchmark::State &state, const Connection &connection, const QDate &monday)
{
    measureReread(state, connection, monday);
}

BENCHMARK(BM_Reread)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RereadFullWindow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RereadPostgres)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSqlite)->DenseRange(0, findCaseCount - 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPostgres)->DenseRange(0, findCaseCount - 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeCheckSqlite)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
