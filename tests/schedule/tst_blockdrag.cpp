/*
 * Checks the placement rules for dragging appointment blocks. isDraggable decides which items may
 * be dragged, moveLanding turns the grabbed row and the target column and row into a new start,
 * end, resource and column, and resizeLanding turns a target row into a new end. Each case builds
 * one appointment of resource 3 with item, a grid of 30-minute rows from 08:00 to 18:00 with
 * eightToSix, resources 3 to 5 in slots 0 to 2, and a view starting Monday, then compares the
 * landing it gets.
 */
#include "platform/wallclock.h"
#include "schedule/blockdrag.h"

#include <QTest>

// These declarations let the types serve as columns of QTest data tables.
Q_DECLARE_METATYPE(ViewMode)
Q_DECLARE_METATYPE(std::optional<BlockLanding>)
Q_DECLARE_METATYPE(BlockLanding)

namespace {

const QDate monday(2024, 1, 15);

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    // The time is added as seconds from midnight: at(0, 10, 30) adds (10 * 60 + 30) * 60 = 37800
    // seconds.
    return wallClock(monday.addDays(dayOffset), QTime(0, 0)).addSecs((hour * 60 + minute) * 60);
}

AppointmentItem item(const QDateTime &start, const QDateTime &end, int resource = 3)
{
    AppointmentItem a;
    a.key = QStringLiteral("k");
    a.start = start;
    a.end = end;
    a.resource = resource;
    return a;
}

// Rows of 30 minutes from 08:00 (slot 16) to the row starting 17:30 (slot 35): row r starts at
// 08:00 + 30 r minutes.
TimeLayout eightToSix(int unit = 30)
{
    TimeLayout t;
    t.displayUnit = unit;
    // With 30-minute units, displayStart is 480 / 30 = 16 and displayEnd is 1080 / 30 - 1 = 35,
    // the row starting 17:30; with 15-minute units they become 32 and 71.
    t.displayStart = 8 * 60 / unit;
    t.displayEnd = 18 * 60 / unit - 1;
    return t;
}

// Resources 3 and 4 shown in slots 0 and 1, slot 2 beyond the last resource.
ResourceMap resourcesThreeToFive()
{
    ResourceMap map;
    map.append(3, 0, QStringLiteral("A"));
    map.append(4, 1, QStringLiteral("B"));
    // The move cases expect no landing in this slot.
    map.append(5, 2, ResourceMap::unknownName());
    return map;
}

ViewState view(ViewMode mode, int days = 3, int resources = 3)
{
    ViewState v;
    v.mode = mode;
    v.numberOfDays = days;
    v.numberOfResources = resources;
    v.day = monday;
    return v;
}

BlockLanding landing(const QDateTime &start, const QDateTime &end, int resource, int column)
{
    return BlockLanding { start, end, resource, column };
}

} // namespace

class TestBlockDrag : public QObject
{
    Q_OBJECT

private slots:
    void draggable_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("draggable");
        QTest::newRow("within one day") << at(0, 10) << at(0, 11) << true;
        QTest::newRow("up to the midnight after") << at(0, 22) << at(1, 0) << true;
        QTest::newRow("past midnight") << at(0, 22) << at(1, 1) << false;
        QTest::newRow("longer than a day (a bar)") << at(0, 10) << at(2, 10) << false;
        // 23:00 to 00:00 of the same day counts as draggable.
        QTest::newRow("ends before it starts, as stored") << at(0, 23) << at(0, 0) << true;
        QTest::newRow("empty times") << QDateTime() << QDateTime() << false;
    }
    void draggable()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, draggable);
        QCOMPARE(isDraggable(item(start, end)), draggable);
    }

    // A block 10:00-11:00 of resource 3 on Monday, grabbed in its first row (row 4, 10:00).
    void move_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<std::optional<BlockLanding>>("expected");
        const ViewMode days = ViewMode::days;
        const ViewMode dayRes = ViewMode::daysPerResource;
        const ViewMode resDay = ViewMode::resourcesPerDay;
        QTest::newRow("held where grabbed: unchanged") << days << at(0, 10) << at(0, 11) << 4 << 0 << 4
                                                       << std::optional(landing(at(0, 10), at(0, 11), 3, 0));
        // Two rows of 30 minutes move the block one hour, to 11:00-12:00.
        QTest::newRow("two rows down") << days << at(0, 10) << at(0, 11) << 4 << 0 << 6
                                       << std::optional(landing(at(0, 11), at(0, 12), 3, 0));
        QTest::newRow("days: next column is the next day, resource kept")
            << days << at(0, 10) << at(0, 11) << 4 << 1 << 4
            << std::optional(landing(at(1, 10), at(1, 11), 3, 1));
        QTest::newRow("off the row grid: same row keeps the minutes")
            << days << at(0, 10, 7) << at(0, 10, 52) << 4 << 2 << 4
            << std::optional(landing(at(2, 10, 7), at(2, 10, 52), 3, 2));
        // Row 5 starts at 08:00 + 5 * 30 minutes = 10:30; the block keeps its 45 minutes and ends
        // at 11:15.
        QTest::newRow("off the row grid: a row down snaps to a row start")
            << days << at(0, 10, 7) << at(0, 10, 52) << 4 << 0 << 5
            << std::optional(landing(at(0, 10, 30), at(0, 11, 15), 3, 0));
        // With three days and three resources, column 4 is 1 * 3 + 1 in both orders, so it is
        // resource slot 1 and day 1 either way.
        QTest::newRow("days per resource: column 4 is Tuesday of resource 4")
            << dayRes << at(0, 10) << at(0, 11) << 4 << 4 << 4
            << std::optional(landing(at(1, 10), at(1, 11), 4, 4));
        QTest::newRow("resources per day: column 4 is Tuesday of resource 4")
            << resDay << at(0, 10) << at(0, 11) << 4 << 4 << 4
            << std::optional(landing(at(1, 10), at(1, 11), 4, 4));
        QTest::newRow("resources per day: column 2 has no known resource")
            << resDay << at(0, 10) << at(0, 11) << 4 << 2 << 4 << std::optional<BlockLanding>();
        // The days view here has three days and one resource, so its columns run 0 to 2.
        QTest::newRow("beyond the last column")
            << days << at(0, 10) << at(0, 11) << 4 << 3 << 4 << std::optional<BlockLanding>();
        // Row 19 starts at 08:00 + 19 * 30 minutes = 17:30; the hour-long block ends at 18:30,
        // beyond the grid.
        QTest::newRow("the last row: starts there, ends after the shown rows")
            << days << at(0, 10) << at(0, 11) << 4 << 0 << 19
            << std::optional(landing(at(0, 17, 30), at(0, 18, 30), 3, 0));
        // The 90-minute block keeps its length and ends at the following midnight.
        QTest::newRow("never past midnight: the end stops there")
            << days << at(0, 22) << at(0, 23, 30) << 0 << 0 << 19
            << std::optional(landing(at(0, 22, 30), at(1, 0), 3, 0));
        QTest::newRow("never before 00:00") << days << at(0, 1) << at(0, 2) << 19 << 0 << 0
                                            << std::optional(landing(at(0, 0), at(0, 1), 3, 0));
        // Row 0 (08:00) lies one hour after the block's 07:00 start; dropped on row 2 (09:00) of
        // Tuesday, the block starts at 08:00 and keeps its twelve hours.
        QTest::newRow("longer than the shown rows keeps its length")
            << days << at(0, 7) << at(0, 19) << 0 << 1 << 2
            << std::optional(landing(at(1, 8), at(1, 20), 3, 1));
        QTest::newRow("ending at the midnight after") << days << at(0, 23) << at(1, 0) << 0 << 1 << 0
                                                      << std::optional(landing(at(1, 23), at(2, 0), 3, 1));
    }
    void move()
    {
        QFETCH(ViewMode, mode);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, fromRow);
        QFETCH(int, toColumn);
        QFETCH(int, toRow);
        QFETCH(std::optional<BlockLanding>, expected);
        // Only the days view gets one resource, so its columns are days; the other modes get three
        // days by three resources, nine columns.
        const ViewState v = mode == ViewMode::days ? view(mode, 3, 1) : view(mode, 3, 3);
        const std::optional<BlockLanding> got = moveLanding(item(start, end), fromRow, toColumn, toRow,
            ColumnLayout(v), resourcesThreeToFive(), eightToSix());
        // Presence is compared first, since an empty optional must not be dereferenced.
        QCOMPARE(got.has_value(), expected.has_value());
        if (got)
            QCOMPARE(*got, *expected);
    }

    void resize_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<QDateTime>("expectedEnd");
        QTest::newRow("longer: to the end of row 7") << at(0, 10) << at(0, 11) << 30 << 7 << at(0, 12);
        QTest::newRow("shorter: to the end of its first row")
            << at(0, 10) << at(0, 11) << 30 << 4 << at(0, 10, 30);
        // Row 1 (08:30) lies above the 10:00 start, so the block keeps one row and ends at 10:30.
        QTest::newRow("above its start: one row at least")
            << at(0, 10) << at(0, 11) << 30 << 1 << at(0, 10, 30);
        // With 15-minute rows, 10:07 plus one row is 10:22, which rounds up to the next row end,
        // 10:30.
        QTest::newRow("off the grid: one row at least, to a row end")
            << at(0, 10, 7) << at(0, 11) << 15 << 0 << at(0, 10, 30);
        QTest::newRow("the last row ends the shown day") << at(0, 10) << at(0, 11) << 30 << 19 << at(0, 18);
        // 23:50 plus one 30-minute row would pass midnight, so the end stops at 00:00.
        QTest::newRow("late start: at most midnight") << at(0, 23, 50) << at(1, 0) << 30 << 0 << at(1, 0);
    }
    void resize()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, unit);
        QFETCH(int, toRow);
        QFETCH(QDateTime, expectedEnd);
        // Column 2 is passed in and expected back unchanged, with resource 3.
        const BlockLanding got = resizeLanding(item(start, end), 2, toRow, eightToSix(unit));
        QCOMPARE(got, landing(start, expectedEnd, 3, 2));
    }
};

QTEST_GUILESS_MAIN(TestBlockDrag)
#include "tst_blockdrag.moc"
