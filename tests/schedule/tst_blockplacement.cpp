/*
 * Checks placeBlocks, which turns appointments and a view into drawn blocks: each gets a column,
 * start and end minutes clipped to the visible rows, a bar flag for items that cross days, lanes
 * side by side where items overlap, and a strip beneath for cancelled bookings. It also checks
 * assignLanes, which gives overlapping intervals of one column their lanes, and barRowCount. The
 * helper at builds times on days counted from Monday, eightToSix shows 30-minute rows from 08:00
 * to 18:00, and resourcesThreeToFive puts resources 3, 4 and 5 in slots 0 to 2.
 */
#include "schedule/blockplacement.h"

#include <QTest>

Q_DECLARE_METATYPE(ViewMode)

namespace {

const QDate monday(2024, 1, 15);

AppointmentItem item(const QDateTime &start, const QDateTime &end, int resource = 0)
{
    AppointmentItem a;
    a.key = QStringLiteral("k");
    a.start = start;
    a.end = end;
    a.resource = resource;
    return a;
}

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(monday.addDays(dayOffset), QTime(hour, minute));
}

// Rows of 30 minutes from 08:00 (slot 16) to the row starting 17:30 (slot 35).
TimeLayout eightToSix()
{
    TimeLayout t;
    t.displayStart = 16;
    // Slot 35 starts at 17:30, so the visible rows end at minute 1080, 18:00.
    t.displayEnd = 35;
    t.displayUnit = 30;
    return t;
}

ResourceMap resourcesThreeToFive()
{
    ResourceMap map;
    map.append(3, 0, "A");
    map.append(4, 1, "B");
    map.append(5, 2, "UKENDT");
    return map;
}

} // namespace

class TestBlockPlacement : public QObject
{
    Q_OBJECT

private slots:
    void visibility_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("startMinute");
        QTest::addColumn<int>("endMinute");
        // 06:00-07:00 ends before the grid's 08:00 start and is left out.
        QTest::newRow("before the first visible time") << at(0, 6) << at(0, 7) << false << 0 << 0;
        // Ending exactly at 08:00 keeps the block, with no height, at minute 480.
        QTest::newRow("ends where the grid starts, clipped to the top edge")
            << at(0, 7) << at(0, 8) << true << 480 << 480;
        QTest::newRow("from the night before to where the grid starts")
            << at(-1, 22) << at(0, 8) << true << 480 << 480;
        QTest::newRow("reaches into the first row") << at(0, 7, 30) << at(0, 8, 30) << true << 480 << 510;
        // 17:30 is minute 1050; the 18:30 end is clipped to 1080.
        QTest::newRow("starts in the last row") << at(0, 17, 30) << at(0, 18, 30) << true << 1050 << 1080;
        QTest::newRow("starts after the last row") << at(0, 17, 31) << at(0, 18, 30) << false << 0 << 0;
        QTest::newRow("day before the view") << at(-1, 9) << at(-1, 10) << false << 0 << 0;
        // Day offset 5 falls past the five shown days, 0 to 4.
        QTest::newRow("day after the view") << at(5, 9) << at(5, 10) << false << 0 << 0;
        QTest::newRow("day after, before visible time") << at(5, 6) << at(5, 7) << false << 0 << 0;
        QTest::newRow("last shown day") << at(4, 9) << at(4, 10) << true << 540 << 600;
        // Under a day long, this is a block, not a bar, clipped to 480-540 in column 0.
        QTest::newRow("from the night before into the first day")
            << at(-1, 22) << at(0, 9) << true << 480 << 540;
        // Wednesday 17:00 to Thursday 01:00 stays in column 2 and is clipped at 1080.
        QTest::newRow("past midnight keeps its start day") << at(2, 17) << at(3, 1) << true << 1020 << 1080;
    }
    void visibility()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, shown);
        const std::vector<PlacedBlock> blocks
            = placeBlocks({ item(start, end) }, { ViewMode::days, 5, 1, monday }, {}, eightToSix());
        QCOMPARE(blocks.size(), std::size_t(shown ? 1 : 0));
        if (shown) {
            QVERIFY(!blocks[0].bar);
            QTEST(blocks[0].startMinute, "startMinute");
            QTEST(blocks[0].endMinute, "endMinute");
            // The expected column is the start's day offset, never below 0, so a block from the
            // night before lands in column 0.
            QCOMPARE(blocks[0].column, int(qMax<qint64>(0, monday.daysTo(start.date()))));
        }
    }

    void columnPerMode_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<int>("resource");
        QTest::addColumn<int>("column"); // -1: not shown
        // Day offset 2 throughout; 3 days, 3 resources.
        QTest::newRow("days only ignores the resource") << ViewMode::days << true << 9 << 2;
        // Resource 4 is in slot 1: 1 * 3 days + day 2 = column 5.
        QTest::newRow("days per resource, second slot") << ViewMode::daysPerResource << true << 4 << 5;
        // Day 2 * 3 resources + slot 1 = column 7.
        QTest::newRow("resources per day, second slot") << ViewMode::resourcesPerDay << true << 4 << 7;
        QTest::newRow("resource without entry is left out") << ViewMode::daysPerResource << true << 6 << -1;
        // Without a map, resource 1 is taken as slot 1, giving 1 * 3 + 2 = 5.
        QTest::newRow("empty map takes the number as slot") << ViewMode::daysPerResource << false << 1 << 5;
        // Resource 4 is past the three slots, so nothing is placed.
        QTest::newRow("empty map, number past the slots") << ViewMode::daysPerResource << false << 4 << -1;
    }
    void columnPerMode()
    {
        QFETCH(ViewMode, mode);
        QFETCH(bool, withMap);
        QFETCH(int, resource);
        QFETCH(int, column);
        const ResourceMap map = withMap ? resourcesThreeToFive() : ResourceMap();
        const std::vector<PlacedBlock> blocks
            = placeBlocks({ item(at(2, 9), at(2, 10), resource) }, { mode, 3, 3, monday }, map, eightToSix());
        if (column < 0) {
            QVERIFY(blocks.empty());
        } else {
            QCOMPARE(blocks.size(), std::size_t(1));
            QCOMPARE(blocks[0].column, column);
        }
    }

    void longRowsBecomeBarsInEachShownDay()
    {
        // From the day before the view to the third day: bars in columns 0, 1 and 2.
        const std::vector<PlacedBlock> blocks
            = placeBlocks({ item(at(-1, 9), at(2, 10)) }, { ViewMode::days, 5, 1, monday }, {}, eightToSix());
        std::vector<int> columns;
        for (const PlacedBlock &b : blocks) {
            // Every piece placed for this item must be a bar.
            QVERIFY(b.bar);
            columns.push_back(b.column);
        }
        QCOMPARE(columns, (std::vector<int> { 0, 1, 2 }));
    }

    void aBarKeepsOneLaneAcrossItsColumns()
    {
        // A covers Tuesday and Wednesday; B, read after it, Monday to Wednesday: B takes the
        // second lane on Monday too, so each bar runs straight across.
        const std::vector<PlacedBlock> blocks
            = placeBlocks({ item(at(1, 9), at(2, 18)), item(at(0, 9), at(2, 18)) },
                { ViewMode::days, 3, 1, monday }, {}, eightToSix());
        std::vector<std::pair<int, int>> itemAndLane;
        for (const PlacedBlock &b : blocks)
            itemAndLane.emplace_back(b.item, b.lane);
        // Item 0 gets lane 0 in its two columns and item 1 gets lane 1 in all three, Monday
        // included, where lane 0 is free.
        QCOMPARE(itemAndLane,
            (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 0 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }));
        // Lanes 0 and 1 are in use, so there are two bar rows; no blocks give none.
        QCOMPARE(barRowCount(blocks), 2);
        QCOMPARE(barRowCount({}), 0);
    }

    void barsInResourceModeFollowTheirSlot()
    {
        const std::vector<PlacedBlock> blocks = placeBlocks({ item(at(0, 9), at(3, 10), 4) },
            { ViewMode::resourcesPerDay, 2, 3, monday }, resourcesThreeToFive(), eightToSix());
        std::vector<int> columns;
        for (const PlacedBlock &b : blocks)
            columns.push_back(b.column);
        // Resource 4 is in slot 1: day 0 gives column 1 and day 1 gives 3 + 1 = 4; the later days
        // of the item lie outside the two shown days.
        QCOMPARE(columns, (std::vector<int> { 1, 4 }));
    }

    void lanes_data()
    {
        QTest::addColumn<QList<QList<int>>>("intervals"); // column, start, end
        QTest::addColumn<QList<QList<int>>>("expected"); // lane, laneCount, span
        QTest::newRow("alone") << QList<QList<int>> { { 0, 60, 120 } } << QList<QList<int>> { { 0, 1, 1 } };
        // The second starts at minute 120, just as the first ends, so the two do not overlap.
        QTest::newRow("touching end to start does not overlap") << QList<QList<int>> { { 0, 60, 120 },
            { 0, 120, 180 } } << QList<QList<int>> { { 0, 1, 1 }, { 0, 1, 1 } };
        QTest::newRow("two overlapping") << QList<QList<int>> { { 0, 60, 120 }, { 0, 90, 150 } }
                                         << QList<QList<int>> { { 0, 2, 1 }, { 1, 2, 1 } };
        // 0-60 and 60-120 only touch, so the third reuses lane 0, yet all three keep a lane count
        // of 2 because the chain links them.
        QTest::newRow("chain of three shares two lanes") << QList<QList<int>> { { 0, 0, 60 }, { 0, 30, 90 },
            { 0, 60, 120 } } << QList<QList<int>> { { 0, 2, 1 }, { 1, 2, 1 }, { 0, 2, 1 } };
        QTest::newRow("chain of four reuses both lanes")
            << QList<QList<int>> { { 0, 0, 60 }, { 0, 30, 90 }, { 0, 60, 120 }, { 0, 100, 130 } }
            << QList<QList<int>> { { 0, 2, 1 }, { 1, 2, 1 }, { 0, 2, 1 }, { 1, 2, 1 } };
        // Both short blocks fit in lane 1 beside the long one, one after the other.
        QTest::newRow("nested inside a long block") << QList<QList<int>> { { 0, 0, 240 }, { 0, 30, 60 },
            { 0, 90, 120 } } << QList<QList<int>> { { 0, 2, 1 }, { 1, 2, 1 }, { 1, 2, 1 } };
        QTest::newRow("three at once, third lane") << QList<QList<int>> { { 0, 0, 120 }, { 0, 0, 60 },
            { 0, 30, 90 } } << QList<QList<int>> { { 0, 3, 1 }, { 1, 3, 1 }, { 2, 3, 1 } };
        // When 80-100 starts, lanes 0 and 2 are free again; it takes lane 0, the lowest.
        QTest::newRow("freed first lane is reused and spans to the edge")
            << QList<QList<int>> { { 0, 0, 60 }, { 0, 30, 150 }, { 0, 40, 70 }, { 0, 80, 100 } }
            << QList<QList<int>> { { 0, 3, 1 }, { 1, 3, 1 }, { 2, 3, 1 }, { 0, 3, 1 } };
        // At 50-60 lanes 1 and 2 are free; the block takes lane 1 and, with lane 2 empty beside
        // it, spans 2 lanes.
        QTest::newRow("left block extends over an empty right lane")
            << QList<QList<int>> { { 0, 0, 100 }, { 0, 10, 40 }, { 0, 20, 30 }, { 0, 50, 60 } }
            << QList<QList<int>> { { 0, 3, 1 }, { 1, 3, 1 }, { 2, 3, 1 }, { 1, 3, 2 } };
        // 200-260 overlaps nothing before it, so it forms its own group with one lane.
        QTest::newRow("a later group does not narrow") << QList<QList<int>> { { 0, 0, 60 }, { 0, 30, 90 },
            { 0, 200, 260 } } << QList<QList<int>> { { 0, 2, 1 }, { 1, 2, 1 }, { 0, 1, 1 } };
        QTest::newRow("other columns are apart") << QList<QList<int>> { { 0, 0, 60 }, { 1, 30, 90 } }
                                                 << QList<QList<int>> { { 0, 1, 1 }, { 0, 1, 1 } };
    }
    void lanes()
    {
        QFETCH(QList<QList<int>>, intervals);
        QFETCH(QList<QList<int>>, expected);
        std::vector<LaneInterval> input;
        for (const QList<int> &v : intervals)
            input.push_back({ v[0], v[1], v[2] });
        const std::vector<LanePlace> places = assignLanes(input);
        QList<QList<int>> actual;
        for (const LanePlace &p : places)
            actual.append({ p.lane, p.laneCount, p.span });
        QCOMPARE(actual, expected);
    }

    void cancelledBookingsLieBeneath_data()
    {
        // Per item: start hour, start minute, end hour, end minute, status (-1: no details row),
        // and the day the end falls on when not the first.
        QTest::addColumn<QList<QList<int>>>("bookings");
        // In drawing order: item, lane, laneCount, strip, inStrip.
        QTest::addColumn<QList<QList<int>>>("expected");
        // -1 leaves the item without a details row; the first case expects such an item to act as
        // a booking.
        const int none = -1;
        const int booked = int(BookingStatus::Booked);
        const int noShow = int(BookingStatus::NoShow);
        const int cancelled = int(BookingStatus::Cancelled);
        // The cancelled item 1 is drawn first, in the strip; the booking, item 0, keeps the whole
        // width with one lane.
        QTest::newRow("a booking over a cancelled one takes no second lane")
            << QList<QList<int>> { { 9, 0, 10, 0, none }, { 9, 30, 10, 30, cancelled } }
            << QList<QList<int>> { { 1, 0, 1, 1, 1 }, { 0, 0, 1, 1, 0 } };
        QTest::newRow("a cancelled one read first is still beneath")
            << QList<QList<int>> { { 9, 30, 10, 30, cancelled }, { 9, 0, 10, 0, booked } }
            << QList<QList<int>> { { 0, 0, 1, 1, 1 }, { 1, 0, 1, 1, 0 } };
        // The two cancelled ones overlap, so they take strip lanes 0 and 1; the booking stays a
        // single lane above them.
        QTest::newRow("overlapping cancelled ones share lanes among themselves") << QList<QList<int>> {
            { 9, 0, 10, 0, cancelled }, { 9, 0, 11, 0, booked }, { 9, 30, 10, 30, cancelled }
        } << QList<QList<int>> { { 0, 0, 2, 2, 1 }, { 2, 1, 2, 2, 1 }, { 1, 0, 1, 2, 0 } };
        // A no-show is not put into the strip: it takes a second lane beside the booking, and the
        // strip count stays 0.
        QTest::newRow("a no-show still takes its time") << QList<QList<int>> { { 9, 0, 10, 0, booked },
            { 9, 30, 10, 30, noShow } } << QList<QList<int>> { { 0, 0, 2, 0, 0 }, { 1, 1, 2, 0, 0 } };
        // The two bookings do not overlap each other, so each keeps one lane even though the
        // cancelled one overlaps both.
        QTest::newRow("a chain through a cancelled one does not join the others") << QList<QList<int>> {
            { 9, 0, 10, 0, booked }, { 9, 30, 11, 0, cancelled }, { 10, 30, 11, 30, booked }
        } << QList<QList<int>> { { 1, 0, 1, 1, 1 }, { 0, 0, 1, 1, 0 }, { 2, 0, 1, 1, 0 } };
        // The 11:00 booking lies apart from the first two, so it keeps one lane and strip 0.
        QTest::newRow("covered fully by a booking in its time, a later one keeps the whole width")
            << QList<QList<int>> { { 10, 0, 10, 30, cancelled }, { 10, 0, 10, 30, booked },
                   { 11, 0, 12, 0, booked } }
            << QList<QList<int>> { { 0, 0, 1, 1, 1 }, { 1, 0, 1, 1, 0 }, { 2, 0, 1, 0, 0 } };
        QTest::newRow("covered partly by the second of two lanes, both lanes leave the strip")
            << QList<QList<int>> { { 9, 0, 10, 0, booked }, { 9, 30, 10, 30, booked },
                   { 10, 15, 11, 0, cancelled } }
            << QList<QList<int>> { { 2, 0, 1, 1, 1 }, { 0, 0, 2, 1, 0 }, { 1, 1, 2, 1, 0 } };
        // 9-10 and 10-11 only touch, so both cancelled ones share strip lane 0 under the 9-11
        // booking.
        QTest::newRow("two cancelled one after the other under one booking share a strip lane")
            << QList<QList<int>> { { 9, 0, 11, 0, booked }, { 9, 0, 10, 0, cancelled },
                   { 10, 0, 11, 0, cancelled } }
            << QList<QList<int>> { { 1, 0, 1, 1, 1 }, { 2, 0, 1, 1, 1 }, { 0, 0, 1, 1, 0 } };
        // No booking overlaps 9-10, so the cancelled one is drawn as an ordinary block with strip
        // 0.
        QTest::newRow("a cancelled one alone keeps the whole width")
            << QList<QList<int>> { { 9, 0, 10, 0, cancelled }, { 10, 0, 11, 0, booked } }
            << QList<QList<int>> { { 0, 0, 1, 0, 0 }, { 1, 0, 1, 0, 0 } };
        // Only the second cancelled one overlaps the booking and enters the strip; the first,
        // though it overlaps the second, stays an ordinary full-width block.
        QTest::newRow("a cancelled one alone does not share lanes with one in the strip")
            << QList<QList<int>> { { 8, 0, 9, 30, cancelled }, { 9, 0, 10, 0, cancelled },
                   { 9, 30, 10, 30, booked } }
            << QList<QList<int>> { { 0, 0, 1, 0, 0 }, { 1, 0, 1, 1, 1 }, { 2, 0, 1, 1, 0 } };
        // The sixth value puts the end on Wednesday, which makes items 1 and 2 bars; the booked
        // bar does not send item 0 into a strip, and item 2, a cancelled bar, takes lane 1 beside
        // the other bar.
        QTest::newRow("bars cover no cancelled one and are not cancelled away") << QList<QList<int>> {
            { 9, 0, 10, 0, cancelled }, { 8, 0, 12, 0, booked, 2 }, { 9, 0, 10, 0, cancelled, 2 }
        } << QList<QList<int>> { { 0, 0, 1, 0, 0 }, { 1, 0, 1, 0, 0 }, { 2, 1, 1, 0, 0 } };
    }
    void cancelledBookingsLieBeneath()
    {
        QFETCH(QList<QList<int>>, bookings);
        std::vector<AppointmentItem> items;
        for (const QList<int> &b : bookings) {
            // value(5) gives 0 when a row has only five values, so the end falls on Monday unless
            // a day is given.
            AppointmentItem a = item(at(0, b[0], b[1]), at(b.value(5), b[2], b[3]));
            if (b[4] >= 0)
                a.details = BookingDetails { {}, {}, BookingStatus(b[4]) };
            items.push_back(a);
        }
        const std::vector<PlacedBlock> blocks
            = placeBlocks(items, { ViewMode::days, 1, 1, monday }, {}, eightToSix());
        QList<QList<int>> actual;
        for (const PlacedBlock &b : blocks)
            actual.append({ b.item, b.lane, b.laneCount, b.strip, int(b.inStrip) });
        QTEST(actual, "expected");
    }

    void lanesFollowTheVisibleRows()
    {
        // Cut to the visible rows from 08:00, the third overlaps only the first.
        const std::vector<PlacedBlock> blocks = placeBlocks(
            { item(at(0, 6), at(0, 9)), item(at(0, 7), at(0, 8, 30)), item(at(0, 8, 30), at(0, 10)) },
            { ViewMode::days, 1, 1, monday }, {}, eightToSix());
        QCOMPARE(blocks.size(), std::size_t(3));
        // Cut to 480-540 and 480-510, the first two overlap and need two lanes.
        QCOMPARE(blocks[0].laneCount, 2);
        // The third, 510-600, overlaps the first, so it takes lane 1, which the second frees at
        // minute 510, and spans only that lane.
        QCOMPARE(blocks[2].lane, 1);
        QCOMPARE(blocks[2].laneSpan, 1);
    }
};

QTEST_GUILESS_MAIN(TestBlockPlacement)
#include "tst_blockplacement.moc"
