/*
 * Checks the pieces that mark the current time on the planner. nowLineY places a y for a time of
 * day within the shown rows of a GridGeometry, todayColumns and todayHeadings find a date's
 * columns and headings in each ViewMode, and todayMarks joins both. msecsToNextMinute and
 * MinuteClock time the redraws. The data functions build layouts with rows and view, and each test
 * slot fetches one row and compares what the helper returns. MinuteClock reads a clock function
 * the test sets, so its ticks can fall on chosen milliseconds.
 */
#include "schedule/minuteclock.h"
#include "schedule/nowmarks.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a TimeLayout whose start and end are row indexes counted in unit minutes from midnight,
// with the end row included: rows(30, 16, 31) starts at 16 × 30 = 480 minutes (08:00), and its
// last row starts at 15:30 and ends at 16:00.
TimeLayout rows(int unit, int start, int end)
{
    TimeLayout t;
    t.displayUnit = unit;
    t.displayStart = start;
    t.displayEnd = end;
    return t;
}

// Sets only these four ViewState fields; the rest keep their defaults.
ViewState view(ViewMode mode, int days, int resources, const QDate &day)
{
    ViewState v;
    v.mode = mode;
    v.numberOfDays = days;
    v.numberOfResources = resources;
    v.day = day;
    return v;
}

// Every column layout in these tests starts on this day, so today's offset from it picks the
// column.
const QDate monday(2024, 1, 15);

} // namespace

// Registers the types so QTest::addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(TimeLayout)
Q_DECLARE_METATYPE(std::vector<int>)

class TestNowMarks : public QObject
{
    Q_OBJECT

private slots:
    void lineFollowsTheShownRows_data()
    {
        QTest::addColumn<TimeLayout>("time");
        QTest::addColumn<QPointF>("scroll");
        QTest::addColumn<bool>("groupRow");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qreal>("y");
        // Rows 24 px high under one heading row (40 px), so y = 40 + minutes past the first
        // shown minute × 24 / row length.
        const TimeLayout half = rows(30, 16, 31); // 08:00-16:00
        QTest::newRow("30 min: before the first row")
            << half << QPointF() << false << QTime(7, 59) << false << 0.0;
        QTest::newRow("30 min: on the first row")
            << half << QPointF() << false << QTime(8, 0) << true << 40.0;
        // 15 minutes past 08:00 give 40 + 15 × 24 / 30 = 52.
        QTest::newRow("30 min: inside a row") << half << QPointF() << false << QTime(8, 15) << true << 52.0;
        // Only hours and minutes count, so 08:15:59 lands where 08:15 does.
        QTest::newRow("30 min: seconds do not count")
            << half << QPointF() << false << QTime(8, 15, 59) << true << 52.0;
        QTest::newRow("30 min: the last row's last minute")
            << half << QPointF() << false << QTime(15, 59) << true << 40.0 + 479 * 24 / 30.0;
        // 16:00 is where the last row ends, not a shown minute, so the line is hidden.
        QTest::newRow("30 min: where the last row ends")
            << half << QPointF() << false << QTime(16, 0) << false << 0.0;
        // Rows start at 84 × 5 = 420 minutes (07:00), so 12:07 is 307 minutes on.
        QTest::newRow("5 min: 07:00-18:55")
            << rows(5, 84, 227) << QPointF() << false << QTime(12, 7) << true << 40.0 + 307 * 24 / 5.0;
        QTest::newRow("5 min: the last row")
            << rows(5, 84, 227) << QPointF() << false << QTime(18, 59) << true << 40.0 + 719 * 24 / 5.0;
        QTest::newRow("5 min: where the last row ends")
            << rows(5, 84, 227) << QPointF() << false << QTime(19, 0) << false << 0.0;
        // 48 × 10 = 480, so 08:05 is half of a 10-minute row: 40 + 12.
        QTest::newRow("10 min: half a row")
            << rows(10, 48, 107) << QPointF() << false << QTime(8, 5) << true << 52.0;
        // 37 × 15 = 555 minutes, so the first row begins at 09:15.
        QTest::newRow("15 min: from 09:15")
            << rows(15, 37, 63) << QPointF() << false << QTime(9, 15) << true << 40.0;
        QTest::newRow("15 min: before 09:15")
            << rows(15, 37, 63) << QPointF() << false << QTime(9, 14) << false << 0.0;
        QTest::newRow("midnight, rows from 00:00")
            << rows(30, 0, 47) << QPointF() << false << QTime(0, 0) << true << 40.0;
        QTest::newRow("midnight, rows from 08:00")
            << half << QPointF() << false << QTime(0, 0) << false << 0.0;
        QTest::newRow("a minute to midnight, rows to 24:00")
            << rows(30, 0, 47) << QPointF() << false << QTime(23, 59) << true << 40.0 + 1439 * 24 / 30.0;
        // 09:00 lies at 40 + 60 × 24 / 30 = 88; scrolled down 100 px it becomes -12 and still
        // counts as shown, although it is above the viewport.
        QTest::newRow("scrolled down 100 px")
            << half << QPointF(0, 100) << false << QTime(9, 0) << true << -12.0;
        // The same 88, moved down 40 px by the group row.
        QTest::newRow("under a group row") << half << QPointF() << true << QTime(9, 0) << true << 128.0;
        // An end row before the start row leaves no rows, so no time is shown.
        QTest::newRow("no rows") << rows(30, 20, 19) << QPointF() << false << QTime(10, 0) << false << 0.0;
    }
    void lineFollowsTheShownRows()
    {
        QFETCH(TimeLayout, time);
        QFETCH(QPointF, scroll);
        QFETCH(bool, groupRow);
        QFETCH(QTime, now);
        QFETCH(bool, shown);
        // The row count comes from the layout and rows are 24 px high; groupRow and scroll are the
        // only other inputs that vary between rows.
        const GridGeometry g({ 100, 100 }, time.rowCount(), 24, groupRow, QSizeF(300, 400), scroll);
        const std::optional<qreal> y = nowLineY(g, time, now);
        // Every row checks whether a y exists; only rows that expect one check its value.
        QCOMPARE(y.has_value(), shown);
        if (shown)
            QTEST(*y, "y");
    }

    void todayColumnsInEveryMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("resources");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<std::vector<int>>("columns");
        QTest::addColumn<bool>("groupRow");
        QTest::addColumn<std::vector<int>>("headings");
        // Modes travel through the data table as ints and are cast back with ViewMode(mode).
        const int days = int(ViewMode::days), dayRes = int(ViewMode::daysPerResource),
                  resDay = int(ViewMode::resourcesPerDay);
        using V = std::vector<int>;
        // Every view starts on Monday 15 January 2024.
        QTest::newRow("days: the first") << days << 5 << 1 << monday << V { 0 } << false << V { 0 };
        QTest::newRow("days: Wednesday")
            << days << 5 << 1 << monday.addDays(2) << V { 2 } << false << V { 2 };
        QTest::newRow("days: the last") << days << 5 << 1 << monday.addDays(4) << V { 4 } << false << V { 4 };
        QTest::newRow("days: the day before")
            << days << 5 << 1 << monday.addDays(-1) << V {} << false << V {};
        QTest::newRow("days: the day after") << days << 5 << 1 << monday.addDays(5) << V {} << false << V {};
        QTest::newRow("days: one day") << days << 1 << 1 << monday << V { 0 } << false << V { 0 };
        // Days per resource lay out each resource's days as one block, so column = resource × 3 +
        // 1, giving 1 and 4.
        QTest::newRow("days per resource: Tuesday of both")
            << dayRes << 3 << 2 << monday.addDays(1) << V { 1, 4 } << false << V { 1, 4 };
        QTest::newRow("days per resource: five resources, 7 days")
            << dayRes << 7 << 5 << monday.addDays(6) << V { 6, 13, 20, 27, 34 } << false
            << V { 6, 13, 20, 27, 34 };
        // Resources per day group the columns by day instead, so column = 1 × 2 + resource, giving
        // 2 and 3; the marked heading is group 1 in the group row.
        QTest::newRow("resources per day: Tuesday's group")
            << resDay << 3 << 2 << monday.addDays(1) << V { 2, 3 } << true << V { 1 };
        // Day offset 3 lies past the three shown days, so neither columns nor headings are marked.
        QTest::newRow("resources per day: not shown")
            << resDay << 3 << 2 << monday.addDays(3) << V {} << true << V {};
    }
    void todayColumnsInEveryMode()
    {
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(int, resources);
        QFETCH(QDate, today);
        QFETCH(std::vector<int>, columns);
        QFETCH(bool, groupRow);
        QFETCH(std::vector<int>, headings);
        const ColumnLayout layout(view(ViewMode(mode), days, resources, monday));
        QCOMPARE(todayColumns(layout, today), columns);
        const TodayHeadings marked = todayHeadings(layout, today);
        QCOMPARE(marked.groupRow, groupRow);
        QCOMPARE(marked.indexes, headings);
    }

    void theLineNeedsTodayAndAShownRow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("line");
        QTest::newRow("today, in the rows") << QDateTime(monday, QTime(9, 30)) << true;
        QTest::newRow("today, before the rows") << QDateTime(monday, QTime(6, 0)) << false;
        // Nine days on lies outside the five-day view, so the time of day alone does not bring the
        // line.
        QTest::newRow("another day, in the rows") << QDateTime(monday.addDays(9), QTime(9, 30)) << false;
    }
    void theLineNeedsTodayAndAShownRow()
    {
        QFETCH(QDateTime, now);
        const TodayMarks marks
            = todayMarks(ColumnLayout(view(ViewMode::days, 5, 1, monday)), rows(30, 16, 31), now);
        QTEST(marks.lineMinute.has_value(), "line");
    }

    void waitUntilTheNextMinute_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("msecs");
        // On the exact minute the wait is a full 60000, not zero.
        QTest::newRow("on the minute") << QTime(9, 0) << 60000;
        QTest::newRow("half way") << QTime(9, 0, 30, 250) << 29750;
        QTest::newRow("a millisecond before") << QTime(9, 0, 59, 999) << 1;
        // Only 500 ms remain before midnight, and the next minute falls on the following date.
        QTest::newRow("before midnight") << QTime(23, 59, 59, 500) << 500;
    }
    void waitUntilTheNextMinute()
    {
        QFETCH(QTime, now);
        QTEST(msecsToNextMinute(now), "msecs");
    }

    // GIVEN a clock the test sets, WHEN it ticks, THEN a new minute is reported once, with the
    // minute before, and the timer is aimed at the next full minute.
    void theClockReportsEachNewMinuteOnce()
    {
        QDateTime now(monday, QTime(9, 0, 20));
        MinuteClock clock;
        clock.setClock([&now] { return now; });
        QSignalSpy changes(&clock, &MinuteClock::minuteChanged);
        // Starting emits one change at once, with an invalid previous minute. The minute is cut to
        // 09:00 and the wait is 60000 − 20000 = 40000 ms.
        clock.setRunning(true);
        QVERIFY(clock.isRunning());
        QCOMPARE(changes.size(), 1);
        QVERIFY(!changes.at(0).at(0).toDateTime().isValid());
        QCOMPARE(clock.minute().time(), QTime(9, 0));
        QCOMPARE(clock.interval(), 40000);

        now = QDateTime(monday, QTime(9, 0, 59, 990)); // a timer that fired early
        // It is still 09:00, so no signal; the wait shrinks to the 10 ms left.
        clock.tick();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(clock.interval(), 10);

        now = QDateTime(monday, QTime(9, 1, 0, 3));
        // 3 ms into 09:01 there is one signal with the old and the new minute, and the next wait
        // is 60000 − 3.
        clock.tick();
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(1).at(0).toDateTime().time(), QTime(9, 0));
        QCOMPARE(changes.at(1).at(1).toDateTime().time(), QTime(9, 1));
        QCOMPARE(clock.interval(), 59997);

        // A jump over a whole night still counts as one change, and it carries the new date.
        now = QDateTime(monday.addDays(1), QTime(0, 0, 1)); // the machine slept over midnight
        clock.tick();
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(2).at(1).toDateTime().date(), monday.addDays(1));

        // Stopping leaves the clock with no valid minute.
        clock.setRunning(false);
        QVERIFY(!clock.isRunning());
        QVERIFY(!clock.minute().isValid());
    }
};

QTEST_MAIN(TestNowMarks)
#include "tst_nowmarks.moc"
