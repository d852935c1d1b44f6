/*
 * Tests how ColumnLayout numbers the grid's columns by day and resource slot in each ViewMode, and
 * the headings it takes from a ResourceMap. It also covers the map's lookups and building,
 * keyboard moves of a CellSelection on a grid of 3 columns and 10 rows, and the short time text of
 * a block. For the layout, each case also checks that column() turns day and slot back into the
 * same column.
 */
#include "schedule/appointmentitem.h"
#include "schedule/cellselection.h"
#include "schedule/columnlayout.h"
#include "schedule/resourcemap.h"

#include <QTest>

Q_DECLARE_METATYPE(ViewMode)

namespace {
// Resources 3, 4 and 5 in slots 0, 1 and 2, the last under the name used for an unknown resource.
ResourceMap threeResources()
{
    ResourceMap map;
    map.append(3, 0, QStringLiteral("Lift 1"));
    map.append(4, 1, QStringLiteral("Anne"));
    map.append(5, 2, ResourceMap::unknownName());
    return map;
}
} // namespace

class TestColumnLayout : public QObject
{
    Q_OBJECT

private slots:
    void positions_data()
    {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("resources");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("slot");
        QTest::newRow("days only") << ViewMode::days << 5 << 3 << 4 << 5 << 4 << 0;
        // With days per resource the columns run through every day of one slot before the next
        // slot. Column p is slot p / days and day p % days, so with 3 days p = 4 is slot 1, day 1.
        QTest::newRow("days per resource, first group")
            << ViewMode::daysPerResource << 3 << 2 << 2 << 6 << 2 << 0;
        QTest::newRow("days per resource, second group")
            << ViewMode::daysPerResource << 3 << 2 << 4 << 6 << 1 << 1;
        // With resources per day the order turns around: p is day p / resources and slot p %
        // resources. With 2 resources p = 1 is day 0, slot 1, and p = 4 is day 2, slot 0.
        QTest::newRow("resources per day, first day")
            << ViewMode::resourcesPerDay << 3 << 2 << 1 << 6 << 0 << 1;
        QTest::newRow("resources per day, last day")
            << ViewMode::resourcesPerDay << 3 << 2 << 4 << 6 << 2 << 0;
        // 7 * 5 = 35 columns; p = 34 is slot 34 / 7 = 4 and day 34 % 7 = 6, the very last column.
        QTest::newRow("7 days 5 resources") << ViewMode::daysPerResource << 7 << 5 << 34 << 35 << 6 << 4;
    }
    void positions()
    {
        QFETCH(ViewMode, mode);
        QFETCH(int, days);
        QFETCH(int, resources);
        QFETCH(int, p);
        QFETCH(int, dayOffset);
        QFETCH(int, slot);
        const QDate day(2024, 1, 15);
        const ColumnLayout layout({ mode, days, resources, day });
        QTEST(layout.columnCount(), "columns");
        QCOMPARE(layout.columnDay(p), day.addDays(dayOffset));
        QCOMPARE(layout.columnSlot(p), slot);
        // Going the other way gives the column back.
        QCOMPARE(layout.column(dayOffset, slot), p);
    }

    void columnOutsideTheLayout_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("slot");
        QTest::newRow("day before") << -1 << 0;
        QTest::newRow("day after") << 3 << 0;
        QTest::newRow("slot past the resources") << 0 << 2;
    }
    void columnOutsideTheLayout()
    {
        QFETCH(int, dayOffset);
        QFETCH(int, slot);
        const ColumnLayout layout({ ViewMode::resourcesPerDay, 3, 2, QDate(2024, 1, 15) });
        // A day outside the shown days, or a slot at or past the number of resources, gives -1
        // instead of a column.
        QCOMPARE(layout.column(dayOffset, slot), -1);
    }

    void headings()
    {
        const ResourceMap map = threeResources();
        const ColumnLayout byResource({ ViewMode::daysPerResource, 2, 3, QDate(2004, 1, 23) });
        QCOMPARE(byResource.groupCount(), 3);
        // Column 3 with 2 days is slot 1, day 1, so its heading is the day after the layout's
        // first day, written day, month, year joined by the given separator.
        QCOMPARE(byResource.columnHeading(3, map, u'-'), QStringLiteral("24-01-2004"));
        QCOMPARE(byResource.groupHeading(1, map, u'-'), QStringLiteral("Anne"));
        QCOMPARE(byResource.groupHeading(2, map, u'-'), QStringLiteral("UKENDT"));

        const ColumnLayout byDay({ ViewMode::resourcesPerDay, 3, 2, QDate(2004, 1, 23) });
        // Grouped by day there is one group per day, and each group heading is that day's date,
        // here the first day plus 2.
        QCOMPARE(byDay.groupCount(), 3);
        QCOMPARE(byDay.groupHeading(2, map, u'/'), QStringLiteral("25/01/2004"));
        QStringList columns;
        for (int p = 0; p < byDay.columnCount(); ++p)
            columns.append(byDay.columnHeading(p, map, u'/'));
        QCOMPARE(columns, QStringList({ "Lift 1", "Anne", "Lift 1", "Anne", "Lift 1", "Anne" }));

        const ColumnLayout daysOnly({ ViewMode::days, 5, 1, QDate(2004, 1, 23) });
        QVERIFY(!daysOnly.hasGroups());
        QCOMPARE(daysOnly.columnHeading(0, map, u'.'), QStringLiteral("23.01.2004"));
    }

    void resourceHeadingIsEmptyWithoutEntry()
    {
        const ColumnLayout byDay({ ViewMode::resourcesPerDay, 1, 2, QDate(2004, 1, 23) });
        ResourceMap map;
        map.append(7, 0, QStringLiteral("Bo"));
        // Slot 1 has no entry in the map, so its heading is an empty string rather than the
        // unknown name.
        QCOMPARE(byDay.columnHeading(1, map, u'-'), QString());
    }

    void resourceMapLookupsTakeTheFirstMatch()
    {
        ResourceMap map;
        map.append(2, 0, QStringLiteral("first"));
        map.append(2, 1, QStringLiteral("second"));
        map.append(3, 1, QStringLiteral("third"));
        // Resource 2 sits in slots 0 and 1, and slot 1 holds resources 2 and 3. Each lookup
        // answers with the entry appended first, and a resource in no slot gives -1.
        QCOMPARE(map.slotOfResource(2), 0);
        QCOMPARE(map.slotOfResource(9), -1);
        QCOMPARE(map.resourceOfSlot(1), 2);
        QCOMPARE(map.nameOfSlot(1), QStringLiteral("second"));
    }

    void buildResourceMapNamesUnknownNumbers()
    {
        const auto names = [](int k) -> std::optional<QString> {
            if (k <= 4)
                return QStringLiteral("R%1").arg(k);
            return std::nullopt;
        };
        // Resources 3 to 5 get slots 0 to 2 in order. 5, for which the name function gives
        // nothing, is named UKENDT, and a first resource after the last gives an empty map.
        const ResourceMap map = buildResourceMap(3, 5, names);
        QCOMPARE(map.entries(),
            (std::vector<ResourceMapEntry> { { 3, 0, "R3" }, { 4, 1, "R4" }, { 5, 2, "UKENDT" } }));
        QVERIFY(buildResourceMap(2, 1, names).isEmpty());
    }

    void keyboardSelection_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("extend");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toLastColumn");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int up = int(CellMove::Up), down = int(CellMove::Down), left = int(CellMove::Left),
                  right = int(CellMove::Right);
        QTest::newRow("from the time column to the first column")
            << -1 << 0 << 0 << down << false << 0 << 0 << 0 << 1;
        QTest::newRow("down moves") << 1 << 4 << 4 << down << false << 1 << 1 << 5 << 6;
        // With extend only the cursor moves and the anchor stays, and rows span from anchor to
        // cursor with endRow one past. Cursor 5 to 6 gives rows 4 to 7. Moving the cursor from 4
        // up to 3 puts it before the anchor and gives 3 to 5.
        QTest::newRow("shift down extends") << 1 << 4 << 5 << down << true << 1 << 1 << 4 << 7;
        QTest::newRow("shift up shrinks") << 1 << 4 << 6 << up << true << 1 << 1 << 4 << 6;
        QTest::newRow("shift up past the anchor") << 1 << 4 << 4 << up << true << 1 << 1 << 3 << 5;
        // Without extend the selection collapses to the single cell one step from the cursor:
        // cursor 6 down is row 7, so 7 to 8.
        QTest::newRow("down collapses a run") << 1 << 4 << 6 << down << false << 1 << 1 << 7 << 8;
        // Moves stop at the edges of the 10 rows and 3 columns given to moveSelection, leaving the
        // cell where it was.
        QTest::newRow("up stops at the top") << 1 << 0 << 0 << up << false << 1 << 1 << 0 << 1;
        QTest::newRow("down stops at the bottom") << 1 << 9 << 9 << down << false << 1 << 1 << 9 << 10;
        QTest::newRow("right moves the column") << 1 << 4 << 6 << right << false << 2 << 2 << 6 << 7;
        // Extending sideways works the same on columns. The cursor's column moves to 2 while the
        // anchor's stays 1, and the rows keep their span from anchor to cursor.
        QTest::newRow("shift right takes in the next column")
            << 1 << 4 << 6 << right << true << 1 << 2 << 4 << 7;
        QTest::newRow("shift left past the anchor's column")
            << 1 << 4 << 4 << left << true << 0 << 1 << 4 << 5;
        QTest::newRow("left stops at the first column") << 0 << 2 << 2 << left << false << 0 << 0 << 2 << 3;
        QTest::newRow("right stops at the last column") << 2 << 2 << 2 << right << false << 2 << 2 << 2 << 3;
    }
    void keyboardSelection()
    {
        QFETCH(int, column);
        QFETCH(int, anchor);
        QFETCH(int, cursor);
        QFETCH(int, move);
        QFETCH(bool, extend);
        const CellSelection next
            = moveSelection({ column, anchor, column, cursor }, CellMove(move), extend, 3, 10);
        QTEST(next.firstColumn(), "toColumn");
        QTEST(next.lastColumn(), "toLastColumn");
        QTEST(next.startRow(), "start");
        QTEST(next.endRow(), "end");
    }

    void blockTimeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("morning") << QTime(8, 5) << ":"
                                 << "8:05";
        QTest::newRow("midnight") << QTime(0, 0) << ":"
                                  << "0:00";
        QTest::newRow("afternoon, dot") << QTime(16, 30) << "."
                                        << "16.30";
    }
    void blockTimeText()
    {
        QFETCH(QTime, time);
        QFETCH(QString, separator);
        // Only the time part of the QDateTime shows; the separator is the first character of the
        // data string.
        QTEST(::blockTimeText(QDateTime(QDate(2024, 1, 15), time), separator.at(0)), "expected");
    }
};

QTEST_GUILESS_MAIN(TestColumnLayout)
#include "tst_columnlayout.moc"
