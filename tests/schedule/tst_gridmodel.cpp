#include "platform/errors.h"
#include "schedule/gridmodel.h"

#include <QTest>

Q_DECLARE_METATYPE(CellSelection)
Q_DECLARE_METATYPE(GridPick)

namespace {

// Monday 15 January 2024.
const QDate monday(2024, 1, 15);

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(monday.addDays(dayOffset), QTime(hour, minute));
}

ResourceMap resources3to5()
{
    ResourceMap map;
    map.append(3, 0, QStringLiteral("Lift 1"));
    map.append(4, 1, QStringLiteral("Anne"));
    map.append(5, 2, QStringLiteral("Bo"));
    return map;
}

AppointmentItem booking(const QString &key, const QDateTime &start, const QDateTime &end, int resource)
{
    AppointmentItem a;
    a.key = key;
    a.start = start;
    a.end = end;
    a.resource = resource;
    a.heading = QStringLiteral("Eftersyn");
    return a;
}

// Three days from Monday of resources 3..5 in `mode`, rows of 30 minutes from 08:00 to the
// end of the day, and Anne's booking {A} on Tuesday 09:00-10:30.
GridModel model(ViewMode mode)
{
    GridModel m;
    m.setRegionalSettings(RegionalSettings::danish());
    m.setView({ mode, 3, 3, monday }, resources3to5());
    TimeLayout rows;
    rows.displayStart = 16;
    rows.displayEnd = 47;
    m.setTimeLayout(rows);
    m.setItems({ booking(QStringLiteral("{A}"), at(1, 9), at(1, 10, 30), 4) });
    return m;
}

} // namespace

// The grid's answers without a widget: what the create/edit command is given, what a view
// change keeps, and where and what a block is.
class TestGridModel : public QObject
{
    Q_OBJECT

private slots:
    void pickIsTheSelectedBlockElseTheSelectedCells_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<CellSelection>("cells");
        QTest::addColumn<bool>("blockSelected");
        QTest::addColumn<GridPick>("pick");
        const int days = int(ViewMode::days), dayRes = int(ViewMode::daysPerResource),
                  resDay = int(ViewMode::resourcesPerDay);
        // Columns: days mode 0..2 Monday..Wednesday; days per resource 3 + 1 is Anne's
        // Tuesday; resources per day 3 + 2 is Tuesday's Bo.
        QTest::newRow("cells without resource columns: the window's first resource")
            << days << CellSelection { 1, 2, 1, 3 } << false << GridPick { at(1, 9), at(1, 10), 3, {} };
        QTest::newRow("cells of a resource group: its resource")
            << dayRes << CellSelection { 4, 2, 4, 2 } << false << GridPick { at(1, 9), at(1, 9, 30), 4, {} };
        QTest::newRow("cells of a day group: the column's resource")
            << resDay << CellSelection { 5, 0, 5, 0 } << false << GridPick { at(1, 8), at(1, 8, 30), 5, {} };
        QTest::newRow("cells of several columns: the leftmost column")
            << dayRes << CellSelection { 7, 4, 1, 5 } << false << GridPick { at(1, 10), at(1, 11), 3, {} };
        QTest::newRow("cells up to the last row: they end at the midnight after")
            << days << CellSelection { 2, 30, 2, 31 } << false << GridPick { at(2, 23), at(3, 0), 3, {} };
        QTest::newRow("a block: its own times, resource and key")
            << days << CellSelection {} << true << GridPick { at(1, 9), at(1, 10, 30), 4, "{A}" };
        QTest::newRow("a block in its resource's column")
            << dayRes << CellSelection {} << true << GridPick { at(1, 9), at(1, 10, 30), 4, "{A}" };
    }
    void pickIsTheSelectedBlockElseTheSelectedCells()
    {
        QFETCH(int, mode);
        QFETCH(CellSelection, cells);
        QFETCH(bool, blockSelected);
        GridModel m = model(ViewMode(mode));
        if (blockSelected)
            QVERIFY(m.selectItem(QStringLiteral("{A}")));
        else
            m.setCellSelection(cells);
        QTEST(m.pick(), "pick");
    }

    void cellsOfTheTimeColumnAreNoPick()
    {
        GridModel m = model(ViewMode::days);
        m.setCellSelection(CellSelection::cell(-1, 2));
        try {
            m.pick();
            QFAIL("no error");
        } catch (const MirvoError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid cell coordinates"));
        }
    }

    void aNewViewLaysOutAnewAMapAlonePlacesAnew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("laidOut"); // zoom ended, no block selected, the cells fitted
        QTest::newRow("the same view and map") << "none" << false << false;
        QTest::newRow("counts of 0 and no day: the view as it is") << "empty" << false << false;
        QTest::newRow("names of the resources only") << "names" << true << false;
        QTest::newRow("another day") << "day" << true << true;
        QTest::newRow("fewer days") << "days" << true << true;
        QTest::newRow("another mode") << "mode" << true << true;
    }
    void aNewViewLaysOutAnewAMapAlonePlacesAnew()
    {
        QFETCH(QString, change);
        QFETCH(bool, changed);
        QFETCH(bool, laidOut);
        // GIVEN the days per resource with Anne's Tuesday (column 4) zoomed, {A} selected in it
        GridModel m = model(ViewMode::daysPerResource);
        m.setFixedColumnWidth(60);
        m.setZoomedColumnWidth(200);
        QVERIFY(m.zoomColumn(4));
        QVERIFY(m.selectItem(QStringLiteral("{A}")));
        QCOMPARE(m.cellSelection(), (CellSelection { 4, 2, 4, 4 }));

        ViewState view = m.view();
        ResourceMap map = m.resourceMap();
        if (change == QLatin1String("empty"))
            view = { ViewMode::daysPerResource, 0, 0, QDate() };
        else if (change == QLatin1String("names"))
            map.append(6, 3, QStringLiteral("Carl"));
        else if (change == QLatin1String("day"))
            view.day = monday.addDays(1);
        else if (change == QLatin1String("days"))
            view.numberOfDays = 1;
        else if (change == QLatin1String("mode"))
            view.mode = ViewMode::resourcesPerDay;
        QCOMPARE(m.setView(view, map), changed);

        QCOMPARE(m.columnWidths(1000)[4] == 200.0, !laidOut);
        QCOMPARE(m.selectedKey().isEmpty(), laidOut);
        // The selected cells stay where their column is still shown; with one day it is not.
        const CellSelection kept
            = change == QLatin1String("days") ? CellSelection() : CellSelection { 4, 2, 4, 4 };
        QCOMPARE(m.cellSelection(), kept);
    }

    void whereAndWhatABlockIs()
    {
        // GIVEN the days per resource in an area of 700 × 600, rows of 24 px
        const GridModel m = model(ViewMode::daysPerResource);
        const GridGeometry g = m.geometry(QSizeF(700, 600));
        // THEN {A} lies in Anne's Tuesday from the 09:00 row to the end of the 10:00 row
        const QRectF block = m.itemRect(QStringLiteral("{A}"), g);
        QCOMPARE(block.top(), g.cellRect(4, 2).top());
        QCOMPARE(block.bottom(), g.cellRect(4, 4).bottom());
        QVERIFY(g.cellRect(4, 2).contains(block.topLeft()));
        QCOMPARE(m.itemRect(QStringLiteral("{none}"), g), QRectF());
        // AND a point on it finds it, with its tooltip naming its resource; a free cell finds none
        QCOMPARE(m.blockAt(block.center(), g), 0);
        QVERIFY(m.toolTipAt(block.center(), g).contains(QStringLiteral("Anne")));
        QCOMPARE(m.blockAt(g.cellRect(3, 2).center(), g), -1);
        QCOMPARE(m.toolTipAt(g.cellRect(3, 2).center(), g), QString());
        // AND its cells and rows are named as a screen reader speaks them
        QCOMPARE(m.rowTimeText(2), QStringLiteral("09:00"));
        QCOMPARE(m.resourceName(4), QStringLiteral("Anne"));
        QCOMPARE(m.blockResourceName(0), QStringLiteral("Anne"));
        QCOMPARE(m.cellName(4, 2), QStringLiteral("tirsdag 16. januar 2024, 09:00–09:30, Anne"));
    }
};

QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
