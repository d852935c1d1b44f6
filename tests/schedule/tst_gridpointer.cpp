/*
 * Drives a shown PlannerGrid with help events and mouse clicks, and checks what the pointer
 * reaches. init builds a fresh grid before each test and cleanup destroys it, so no test sees
 * another's selection or items. The grid uses Danish settings, two days for two resources, one
 * block for Bo and a bar for Anne that runs over several days. Tooltips are read through restAt.
 * Clicks are checked through QSignalSpy on the grid's double-click and right-click signals and
 * through the selection in the grid's model.
 */
#include "schedule/plannergrid.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Monday 14 December 2026.
const QDate monday(2026, 12, 14);

// Sets only key, resource, times, heading and note lines; other fields keep their defaults, so a
// test that needs booking details sets them itself.
AppointmentItem appointment(const QString &key, int mek, const QDateTime &start, const QDateTime &end,
    const QString &caption, const QStringList &text = {})
{
    AppointmentItem a;
    a.key = key;
    a.resource = mek;
    a.start = start;
    a.end = end;
    a.heading = caption;
    a.noteLines = text;
    return a;
}

// Renders tooltip HTML the way a reader sees it, so escaped markup in a heading comes back as the
// literal tags the test expects.
QString plain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestGridPointer : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlannerGrid> grid;

    // What a tooltip shows when the pointer rests at `point` of the viewport.
    QString restAt(const QPoint &point)
    {
        // Without hiding first, a tooltip left over from an earlier call would keep isVisible true
        // even when this event shows nothing.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, point, grid->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        // An empty string stands for no tooltip, which restingOnAFreeCellShowsNothing compares
        // against.
        return QToolTip::isVisible() ? plain(QToolTip::text()) : QString();
    }

private slots:
    void init()
    {
        // GIVEN "Flere dage pr. Ressource." with two days of resources "Anne Holm" and "Bo
        // Berg", 08:00 to 12:00 in 30-minute rows, a block of Bo's on Monday 10:00-11:00 and a
        // bar of Anne's over both days
        grid = std::make_unique<PlannerGrid>();
        // Danish settings give the Danish weekday and month names, and the day-month-year dates
        // with dashes, that the expected tooltips contain.
        grid->setRegionalSettings(RegionalSettings::danish());
        grid->resize(700, 320);
        ResourceMap map;
        map.append(0, 0, QStringLiteral("Anne Holm"));
        map.append(1, 1, QStringLiteral("Bo Berg"));
        // The columns come resource by resource: 0 is Anne Monday, 1 Anne Tuesday, 2 Bo Monday and
        // 3 Bo Tuesday, as the cellRect calls below assume.
        grid->setView({ ViewMode::daysPerResource, 2, 2, monday }, map);
        TimeLayout rows;
        // Half-hour slots 16 to 24 are 08:00 to 12:00, so with 30-minute rows row 3 is 09:30, row
        // 4 is 10:00 and row 7 is 11:30.
        rows.displayUnit = 30;
        rows.displayStart = 16;
        rows.displayEnd = 24;
        grid->setTimeLayout(rows);
        grid->setDisplayScale(20);
        // Bar {B} runs from Monday 09:00 to Thursday 12:00, past both shown days, which is why
        // restingOnABarShowsItsDays finds it above the cells.
        grid->setItems({ appointment(QStringLiteral("{A}"), 1, QDateTime(monday, QTime(10, 0)),
                             QDateTime(monday, QTime(11, 0)), QStringLiteral("<b>Eftersyn</b>"),
                             { QStringLiteral("Ring først"), QStringLiteral("Bremser") }),
            appointment(QStringLiteral("{B}"), 0, QDateTime(monday, QTime(9, 0)),
                QDateTime(monday.addDays(3), QTime(12, 0)), QStringLiteral("Ferie")) });
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup() { grid.reset(); }

    void restingOnABlockShowsItsTooltip()
    {
        const QRect block = grid->itemRect(QStringLiteral("{A}"));
        QVERIFY(block.isValid());
        // THEN the tooltip names heading (its markup as typed), date, times, resource and text
        QCOMPARE(restAt(block.center()),
            QStringLiteral(
                "<b>Eftersyn</b>\nmandag 14. december 2026\n10:00–11:00\nBo Berg\nRing først\nBremser"));
    }

    void restingOnABarShowsItsDays()
    {
        const QRect bar = grid->itemRect(QStringLiteral("{B}"));
        QVERIFY(bar.isValid());
        // The bar must lie wholly above the first row of cells, not over them.
        QVERIFY(bar.bottom() < grid->cellRect(0, 0).top());
        QCOMPARE(restAt(bar.center()), QStringLiteral("Ferie\n14-12-2026 09:00–17-12-2026 12:00\nAnne Holm"));
    }

    // Column 0 row 7 is Anne's Monday 11:30; her bar is drawn above the cells, so nothing covers
    // this cell.
    void restingOnAFreeCellShowsNothing() { QCOMPARE(restAt(grid->cellRect(0, 7).center()), QString()); }

    void doubleClickOnAFreeCellSelectsItAndAsksForANewAppointment()
    {
        QSignalSpy opened(grid.get(), &PlannerGrid::cellDoubleClicked);
        QSignalSpy items(grid.get(), &PlannerGrid::itemDoubleClicked);
        // A cell selection and a selected block are set first, so the checks below show that the
        // double click replaces both.
        grid->selectCells(0, 0, 3);
        QVERIFY(grid->selectItem(QStringLiteral("{A}")));
        // WHEN the cell of Tuesday 09:30 for Anne is double-clicked
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 3).center());
        // THEN that cell alone is selected, no block, and the grid asks once to open it
        QCOMPARE(opened.count(), 1);
        // The signal's arguments are column, then row.
        QCOMPARE(opened.at(0).at(0).toInt(), 1);
        QCOMPARE(opened.at(0).at(1).toInt(), 3);
        QCOMPARE(items.count(), 0);
        QCOMPARE(grid->model().selectedItemCount(), 0);
        QCOMPARE(grid->model().cellSelection(), CellSelection::cell(1, 3));
    }

    void doubleClickOnABlockSelectsItAndAsksToOpenIt()
    {
        QSignalSpy opened(grid.get(), &PlannerGrid::itemDoubleClicked);
        QSignalSpy cells(grid.get(), &PlannerGrid::cellDoubleClicked);
        QTest::mouseDClick(
            grid->viewport(), Qt::LeftButton, {}, grid->itemRect(QStringLiteral("{A}")).center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("{A}"));
        QCOMPARE(cells.count(), 0);
        QCOMPARE(grid->model().selectedItem()->key, QStringLiteral("{A}"));
    }

    void aCancelledBookingUnderARebookingIsStillReached()
    {
        // GIVEN Bo's 10:00-10:30 cancelled and the time booked again, inside his 10:00-11:00
        AppointmentItem cancelled = appointment(QStringLiteral("{C}"), 1, QDateTime(monday, QTime(10, 0)),
            QDateTime(monday, QTime(10, 30)), QStringLiteral("Afbud"));
        // The Cancelled status is what sets {C} apart from {R}, which has the same resource and
        // times.
        cancelled.details = BookingDetails { {}, {}, BookingStatus::Cancelled };
        std::vector<AppointmentItem> items = grid->model().items();
        items.push_back(cancelled);
        items.push_back(appointment(QStringLiteral("{R}"), 1, QDateTime(monday, QTime(10, 0)),
            QDateTime(monday, QTime(10, 30)), QStringLiteral("Ny tid")));
        grid->setItems(items);
        // THEN it lies in the column beside the live blocks, not under them
        const QRect strip = grid->itemRect(QStringLiteral("{C}"));
        QVERIFY(strip.isValid());
        // cellRect(2, 4) is Bo's Monday 10:00 cell, so the cancelled strip stays in its own column
        // and slot.
        QVERIFY(grid->cellRect(2, 4).contains(strip.center()));
        QVERIFY(!strip.intersects(grid->itemRect(QStringLiteral("{A}"))));
        QVERIFY(!strip.intersects(grid->itemRect(QStringLiteral("{R}"))));
        // AND pointing at it shows its tooltip, a right click and a double click reach it
        QVERIFY(restAt(strip.center()).startsWith(QStringLiteral("Afbud\n")));
        QSignalSpy rightClicked(grid.get(), &PlannerGrid::itemRightClick);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, strip.center());
        QCOMPARE(rightClicked.value(0).value(0).toString(), QStringLiteral("{C}"));
        QSignalSpy opened(grid.get(), &PlannerGrid::itemDoubleClicked);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, strip.center());
        QCOMPARE(opened.value(0).value(0).toString(), QStringLiteral("{C}"));
    }

    void doubleClickOutsideTheCellsOpensNothing_data()
    {
        QTest::addColumn<QPoint>("point");
        // Both points are inside the viewport but outside every cell: one in the time column on
        // the left, one in the date heading at the top.
        QTest::newRow("time column") << QPoint(10, 200);
        QTest::newRow("date heading") << QPoint(300, 5);
    }
    void doubleClickOutsideTheCellsOpensNothing()
    {
        QFETCH(QPoint, point);
        QSignalSpy cells(grid.get(), &PlannerGrid::cellDoubleClicked);
        QSignalSpy items(grid.get(), &PlannerGrid::itemDoubleClicked);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(cells.count(), 0);
        QCOMPARE(items.count(), 0);
    }
};

QTEST_MAIN(TestGridPointer)
#include "tst_gridpointer.moc"
