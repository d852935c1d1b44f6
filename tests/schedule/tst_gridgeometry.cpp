/*
 * Checks the pure layout arithmetic of the planner grid without a widget: column widths from the
 * available width, hit tests and clamped drag targets on a scrolled grid, block rectangles inside
 * lanes and strips, the bar lines under the date headings, and the widths and row heights of a
 * printed page. Each case builds a GridGeometry from plain numbers and compares the pixels or
 * indices it returns with values worked out by hand in the data rows.
 */
#include "schedule/gridgeometry.h"

#include <QTest>

class TestGridGeometry : public QObject
{
    Q_OBJECT

private slots:
    void columnWidths_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("positionWidth");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // Automatic: (available - 40 time column - 1 border) / columns, whole pixels.
        QTest::newRow("auto, 5 columns") << 5 << 0 << 541 << 100 << 100;
        // 541 minus the 41 px of time column and border leaves 500, and 500 / 3 is 166.67, so 166
        // is the whole-pixel width each column gets.
        QTest::newRow("auto, rounds down") << 3 << 0 << 541 << 166 << 166;
        QTest::newRow("auto, 35 columns") << 35 << 0 << 741 << 20 << 20;
        // With a fixed width of 80 the zoom entry for column 1 takes effect and gives it 200. In
        // the automatic rows column 1 stays equal to column 0, so the zoom entry does not change
        // the widths there.
        QTest::newRow("fixed, second zoomed") << 5 << 80 << 300 << 80 << 200;
    }
    void columnWidths()
    {
        QFETCH(int, columns);
        QFETCH(int, positionWidth);
        QFETCH(int, available);
        const std::vector<qreal> widths
            = GridGeometry::columnWidths(columns, positionWidth, { { 1, 200 } }, available);
        QCOMPARE(int(widths.size()), columns);
        QTEST(int(widths[0]), "first");
        QTEST(int(widths[1]), "second");
    }

    void hitTest_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        // Two heading rows (80 px), columns 100 px from x 40, rows 20 px, scrolled by (50, 30).
        QTest::newRow("previous button") << QPointF(5, 60) << int(GridGeometry::Hit::Previous) << -1 << -1;
        QTest::newRow("next button") << QPointF(395, 60) << int(GridGeometry::Hit::Next) << -1 << -1;
        QTest::newRow("group heading") << QPointF(200, 10) << int(GridGeometry::Hit::Heading) << 2 << -1;
        QTest::newRow("time column") << QPointF(20, 85) << int(GridGeometry::Hit::TimeColumn) << -1 << 1;
        // Scroll added and body origin taken off: x 41 + 50 - 40 = 51 lies in column 0, and y 81 -
        // 80 + 30 = 31 lies in row 1 of 20 px.
        QTest::newRow("first visible cell") << QPointF(41, 81) << int(GridGeometry::Hit::Cell) << 0 << 1;
        // x 90 + 50 - 40 = 100 falls exactly on the border between columns 0 and 1, and the border
        // counts as column 1. y 109 - 80 + 30 = 59 gives row 2.
        QTest::newRow("column edge") << QPointF(90, 109) << int(GridGeometry::Hit::Cell) << 1 << 2;
        // y 299 - 80 + 30 = 249 would be row 12, past the 10 rows, so the area is Outside. The
        // column, 2, is still reported.
        QTest::newRow("below the last row")
            << QPointF(200, 299) << int(GridGeometry::Hit::Outside) << 2 << -1;
    }
    void hitTest()
    {
        QFETCH(QPointF, point);
        // Four columns of 100 px, 10 rows of 20 px, a group heading row, a 400 × 300 area and a
        // scroll offset of (50, 30). The ten rows end at 80 + 200 - 30 = 250.
        const GridGeometry g({ 100, 100, 100, 100 }, 10, 20, true, QSizeF(400, 300), QPointF(50, 30));
        const GridGeometry::Hit hit = g.hitTest(point);
        QTEST(int(hit.area), "area");
        QTEST(hit.position, "position");
        QTEST(hit.row, "row");
    }

    void dragBeyondTheBody_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("scroll");
        // As above: the body spans x 40..400 and y 80..300; the columns end at x 390 and the
        // rows at y 250; the first visible row is row 1.
        QTest::newRow("inside") << QPointF(141, 81) << 1 << 1 << QPoint(0, 0);
        QTest::newRow("up in the heading: the first visible row")
            << QPointF(200, 10) << 2 << 1 << QPoint(0, -1);
        // The row is clamped to the last row, 9. The point is still inside the 300 px area, so no
        // scrolling is asked for.
        QTest::newRow("below the last row, inside the body") << QPointF(200, 299) << 2 << 9 << QPoint(0, 0);
        // Below y 300 the grid asks to scroll down by one step while the row stays clamped to 9.
        QTest::newRow("below the grid") << QPointF(200, 350) << 2 << 9 << QPoint(0, 1);
        // Left of x 40 the column clamps to 0 and scrolling goes left. y 105 - 80 + 30 = 55 still
        // gives row 2.
        QTest::newRow("into the time column") << QPointF(20, 105) << 0 << 2 << QPoint(-1, 0);
        QTest::newRow("out to the right") << QPointF(450, 105) << 3 << 2 << QPoint(1, 0);
        // Both coordinates clamp at once: column 0, the first visible row 1, and scrolling up and
        // to the left.
        QTest::newRow("beyond the top left corner") << QPointF(-10, -10) << 0 << 1 << QPoint(-1, -1);
    }
    void dragBeyondTheBody()
    {
        QFETCH(QPointF, point);
        const GridGeometry g({ 100, 100, 100, 100 }, 10, 20, true, QSizeF(400, 300), QPointF(50, 30));
        // nearestCell never returns -1. It clamps to the nearest column and row, unlike hitTest,
        // which reports Outside.
        const auto [position, row] = g.nearestCell(point);
        QTEST(position, "position");
        QTEST(row, "row");
        QTEST(g.autoScrollDirection(point), "scroll");
    }

    void blockRectangles_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("strip");
        QTest::addColumn<bool>("inStrip");
        QTest::addColumn<QRectF>("expected");
        // Column 1 at x 140, 100 wide: 89 px for blocks beside the 11-px gap. Rows of
        // 30 minutes, 20 px, from 08:00; block 09:00-10:00.
        const qreal s = GridGeometry::stripLaneWidth;
        // No group row, so the body starts at y 40. The 09:00 start is 60 minutes after 08:00,
        // which is two rows of 20 px, so the top is at 80. One hour is 40 px high, and the width
        // is 100 minus the 11 px gap.
        QTest::newRow("alone reaches the gap") << 0 << 1 << 1 << 0 << false << QRectF(140, 80, 89, 40);
        QTest::newRow("second of two") << 1 << 2 << 1 << 0 << false << QRectF(184.5, 80, 44.5, 40);
        // Each lane is 89 / 3 wide, and spanning two lanes doubles that.
        QTest::newRow("first of three spanning two")
            << 0 << 3 << 2 << 0 << false << QRectF(140, 80, 89 * 2 / 3.0, 40);
        // Strip lanes of width s are taken from the right of the block area, so ordinary lanes
        // share what is left.
        QTest::newRow("alone beside a strip") << 0 << 1 << 1 << 1 << false << QRectF(140, 80, 89 - s, 40);
        QTest::newRow("second of two beside a strip of two lanes")
            << 1 << 2 << 1 << 2 << false << QRectF(140 + (89 - 2 * s) / 2, 80, (89 - 2 * s) / 2, 40);
        QTest::newRow("in the strip, against the gap")
            << 0 << 1 << 1 << 1 << true << QRectF(229 - s, 80, s, 40);
        QTest::newRow("first of two lanes in the strip")
            << 0 << 2 << 1 << 2 << true << QRectF(229 - 2 * s, 80, s, 40);
        // A strip of 100 lanes is capped so that it covers only the right half, 44.5 px, starting
        // at 140 + 44.5.
        QTest::newRow("a strip never takes more than half the lanes")
            << 0 << 1 << 1 << 100 << true << QRectF(184.5, 80, 44.5, 40);
    }
    void blockRectangles()
    {
        QFETCH(int, lane);
        QFETCH(int, lanes);
        QFETCH(int, span);
        QFETCH(int, strip);
        QFETCH(bool, inStrip);
        QFETCH(QRectF, expected);
        TimeLayout time;
        time.displayStart = 16;
        // Two columns, 32 rows of 20 px and no group row.
        const GridGeometry g({ 100, 100 }, 32, 20, false, QSizeF(400, 300));
        PlacedBlock block;
        block.column = 1;
        // Minutes from midnight: 540 is 09:00 and 600 is 10:00.
        block.startMinute = 540;
        block.endMinute = 600;
        block.lane = lane;
        block.laneCount = lanes;
        block.laneSpan = span;
        block.strip = strip;
        block.inStrip = inStrip;
        const QRectF r = g.blockRect(block, time);
        QCOMPARE(r.left(), expected.left());
        QCOMPARE(r.top(), expected.top());
        QCOMPARE(r.width(), expected.width());
        QCOMPARE(r.height(), expected.height());
    }

    void barsLieInAStripUnderTheDates_data()
    {
        QTest::addColumn<bool>("groupRow");
        QTest::newRow("dates only") << false;
        QTest::newRow("resource and date headings") << true;
    }
    void barsLieInAStripUnderTheDates()
    {
        QFETCH(bool, groupRow);
        // Two lines of bars under the heading rows: the body starts below them, the date
        // headings and the day buttons keep their place, and no bar covers a date.
        const GridGeometry g({ 100, 100 }, 32, 20, groupRow, QSizeF(400, 300), {}, 2);
        const qreal dates = groupRow ? 40 : 0;
        QCOMPARE(g.headingHeight(), dates + 40 + 2 * (GridGeometry::barHeight + 1));
        QCOMPARE(g.rowY(0), g.headingHeight());
        QCOMPARE(g.columnHeadingRect(1), QRectF(140, dates, 100, 40));
        QCOMPARE(g.previousButtonRect().top(), dates);
        PlacedBlock bar;
        bar.bar = true;
        bar.column = 1;
        for (int lane = 0; lane < 2; ++lane) {
            bar.lane = lane;
            const QRectF r = g.blockRect(bar, TimeLayout());
            QCOMPARE(r,
                QRectF(141, dates + 40 + lane * (GridGeometry::barHeight + 1), 98, GridGeometry::barHeight));
            QVERIFY(!r.intersects(g.columnHeadingRect(1)));
            QVERIFY(r.bottom() <= g.headingHeight());
            QCOMPARE(g.hitTest(r.center()).area, GridGeometry::Hit::Heading);
        }
        // A printed page with the same number of bar lines reserves the same heading height.
        QCOMPARE(GridGeometry::forPage({ 100 }, 20, groupRow, QSizeF(641, 881), 2).headingHeight(),
            g.headingHeight());
    }

    void pageFitsRowsAndNarrowsWideColumns()
    {
        // 841 minus 1 px border and one 40 px heading row leaves 800, and 800 / 20 rows gives 40
        // px rows. The 900 px of columns exceed the 600 px available, so each of the three gets
        // 200.
        const GridGeometry page = GridGeometry::forPage({ 300, 300, 300 }, 20, false, QSizeF(641, 841));
        QCOMPARE(page.rowHeight(), 40.0);
        QCOMPARE(page.columnWidth(0), 200.0);
        // With the group row the heading is 80, and rows of 40 bring row 20 to 80 + 20 × 40 = 880.
        const GridGeometry narrow = GridGeometry::forPage({ 100, 100 }, 20, true, QSizeF(641, 881));
        QCOMPARE(narrow.columnWidth(1), 100.0);
        QCOMPARE(narrow.rowY(20), 880.0);
    }

    // A page 641 wide leaves 600 for the columns, right of the time column and the border.
    void pageColumnWidths_data()
    {
        QTest::addColumn<std::vector<qreal>>("screen");
        QTest::addColumn<QList<qreal>>("printed");
        QTest::newRow("narrow columns keep their widths")
            << std::vector<qreal> { 80, 80, 80 } << QList<qreal> { 80, 80, 80 };
        QTest::newRow("a zoomed column keeps its width when all fit")
            << std::vector<qreal> { 100, 300, 100 } << QList<qreal> { 100, 300, 100 };
        QTest::newRow("exactly the page keeps the widths")
            << std::vector<qreal> { 100, 400, 100 } << QList<qreal> { 100, 400, 100 };
        // 900 px of columns cannot fit in 600, so the zoomed width is dropped and every column
        // gets 600 / 3.
        QTest::newRow("too wide with a zoomed column: equal shares")
            << std::vector<qreal> { 200, 500, 200 } << QList<qreal> { 200, 200, 200 };
        // 1000 px cannot fit either, so each column gets 600 / 4 = 150.
        QTest::newRow("too wide: equal shares")
            << std::vector<qreal> { 250, 250, 250, 250 } << QList<qreal> { 150, 150, 150, 150 };
    }
    void pageColumnWidths()
    {
        QFETCH(std::vector<qreal>, screen);
        QFETCH(QList<qreal>, printed);
        // Only the screen widths change between rows. The 20 rows, no group row and the 641 × 841
        // page stay the same.
        const GridGeometry page = GridGeometry::forPage(screen, 20, false, QSizeF(641, 841));
        QList<qreal> widths;
        for (int p = 0; p < page.columnCount(); ++p)
            widths.push_back(page.columnWidth(p));
        QCOMPARE(widths, printed);
    }
};

QTEST_GUILESS_MAIN(TestGridGeometry)
#include "tst_gridgeometry.moc"
