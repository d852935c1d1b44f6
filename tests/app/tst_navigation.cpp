/*
 * Drives the planner's navigation as a user would, and checks where the grid, the calendars and
 * the resource window end up. Each test starts its own RunningProgram with a given number of
 * resources, so no state carries from one test to the next. The clicks go to the three month
 * calendars, the grid's heading buttons, the menu actions, the paging buttons and the resource
 * picker. The helpers find a calendar by its number, locate a day's cell by scanning the
 * calendar's table, and click it at its centre. RunningProgram::today is Monday 15 January 2024,
 * which is the grid's first day and the selected date of the first calendar at start-up.
 */
#include "app/navigationcommands.h"
#include "app/viewdisplay.h"
#include "data/resourcelistmodel.h"
#include "runningprogram.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMetaEnum>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Gives the view's resource window as "first..last", both ends included, e.g. "3..5" for three
// resources.
QString windowText(RunningProgram &program)
{
    const PlannerView &q = program.window().view();
    return QStringLiteral("%1..%2").arg(q.firstResource).arg(q.lastResource);
}

// The object names keep the spelling "Calender1" to "Calender3".
MonthCalendar *calendar(RunningProgram &program, int number)
{
    return program.control<MonthCalendar>(QStringLiteral("Calender%1").arg(number));
}

// The first QTableView below the calendar is its grid of days.
QTableView *dayTable(MonthCalendar *c)
{
    return c->findChild<QTableView *>();
}

// The cell of `day`, of the shown month when `shownMonth`, else of the month before or after
// (those cells are left blank).
QRect dayCell(MonthCalendar *c, int day, bool shownMonth = true)
{
    QTableView *view = dayTable(c);
    QAbstractItemModel *model = view->model();
    // Cells before the first day 1 belong to the month before (firsts 0); from the next day 1 on,
    // firsts is 2. On the January 2024 page, a leading 31 is seen with firsts 0, so it matches
    // only when shownMonth is false. February's 1 raises firsts to 2 and matches the same way.
    int firsts = 0; // day 1 starts the shown month, the next day 1 the month after
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            bool isNumber = false;
            const int number = index.data().toInt(&isNumber);
            // Cells without a number are passed over.
            if (!isNumber)
                continue;
            // The counter rises before the match test, so the day-1 cell itself counts in the
            // month it starts.
            if (number == 1)
                ++firsts;
            if (number == day && (firsts == 1) == shownMonth)
                return view->visualRect(index);
        }
    }
    // Warns and returns an empty QRect when no cell fits.
    qWarning("no cell shows day %d", day);
    return {};
}

// Clicks a day of the calendar's month, as the user does.
void clickDay(MonthCalendar *c, int day, bool shownMonth = true)
{
    // Item views take mouse input on their viewport, so the click goes there, at the cell's centre
    // in viewport coordinates.
    QTest::mouseClick(dayTable(c)->viewport(), Qt::LeftButton, {}, dayCell(c, day, shownMonth).center());
}

QString page(MonthCalendar *c)
{
    // Gives the page as year and zero-padded month, e.g. "2024-01".
    return QStringLiteral("%1-%2").arg(c->yearShown()).arg(c->monthShown(), 2, 10, QLatin1Char('0'));
}

void clickHeadingButton(PlannerGrid &grid, bool next)
{
    const GridGeometry g = grid.geometry();
    // The button rectangles are in the grid viewport's coordinates, which is where the click is
    // sent.
    const QRectF button = next ? g.nextButtonRect() : g.previousButtonRect();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button.center().toPoint());
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void pickingADayMovesTheGridAndMarksOnlyThatCalendar()
    {
        // GIVEN the calendars on January, February and March, the grid on 15 January
        RunningProgram program(1);
        QVERIFY(program.started());
        MonthCalendar *c1 = calendar(program, 1);
        MonthCalendar *c2 = calendar(program, 2);
        MonthCalendar *c3 = calendar(program, 3);
        // At start-up the first calendar shows January, the month of today.
        QCOMPARE(page(c1), QStringLiteral("2024-01"));

        // WHEN the user clicks the 15th in the second calendar
        clickDay(c2, 15);

        // THEN the grid starts on 15 February and only the second calendar marks a day
        QCOMPARE(program.grid().model().view().day, QDate(2024, 2, 15));
        // Column headings read day-month-year, so the first column names the newly picked day.
        QCOMPARE(program.columnHeadings().first(), QStringLiteral("15-02-2024"));
        // Only the calendar picked in last shows a selection; the others drop theirs.
        QCOMPARE(c1->selectionShown(), false);
        QCOMPARE(c2->selectionShown(), true);
        QCOMPARE(c3->selectionShown(), false);
        // Picking a day in the second calendar does not turn the first calendar's page.
        QCOMPARE(page(c1), QStringLiteral("2024-01"));

        // WHEN the user clicks the 20th in the first calendar
        clickDay(c1, 20);
        QCOMPARE(program.grid().model().view().day, QDate(2024, 1, 20));
        QCOMPARE(c1->selectionShown(), true);
        QCOMPARE(c2->selectionShown(), false);
    }

    void blankCellsOfOtherMonthsDoNothing_data()
    {
        QTest::addColumn<int>("day");
        // On the January page, December's 31 leads the table and February's 1 trails it; both are
        // blank cells.
        QTest::newRow("31 December before January") << 31;
        QTest::newRow("1 February after January") << 1;
    }
    void blankCellsOfOtherMonthsDoNothing()
    {
        QFETCH(int, day);
        RunningProgram program(1);
        QVERIFY(program.started());
        MonthCalendar *c1 = calendar(program, 1);

        // The grid's day, the page and the calendar's date all stay as at start-up.
        clickDay(c1, day, false);

        QCOMPARE(program.grid().model().view().day, RunningProgram::today);
        QCOMPARE(page(c1), QStringLiteral("2024-01"));
        QCOMPARE(c1->date(), RunningProgram::today);
    }

    void headingButtonsStepOneDayAndTheShadingFollows()
    {
        // GIVEN Monday to Friday shown, weekdays open 08:00-16:00 and Saturday closed
        RunningProgram program(1);
        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        // Monday 15 to Friday 19, each open for 16 half-hour rows.
        QCOMPARE(program.openRows(), (QList<int> { 16, 16, 16, 16, 16 }));

        // WHEN the heading row's "next" button is clicked
        clickHeadingButton(grid, true);

        // THEN Tuesday to Saturday show, the Saturday column closed throughout; the calendars stay
        QCOMPARE(grid.model().view().day, QDate(2024, 1, 16));
        // Tuesday 16 to Saturday 20 are shown; Saturday is last, with no open rows.
        QCOMPARE(program.openRows(), (QList<int> { 16, 16, 16, 16, 0 }));
        // The heading buttons move only the grid; the calendar keeps today as its date.
        QCOMPARE(calendar(program, 1)->date(), RunningProgram::today);

        // WHEN "previous" is clicked twice, and then the calendar's selected day is picked again
        clickHeadingButton(grid, false);
        clickHeadingButton(grid, false);
        // Two steps back from Tuesday 16 land on Sunday 14, which shows first and closed, followed
        // by Monday to Thursday.
        QCOMPARE(grid.model().view().day, QDate(2024, 1, 14));
        QCOMPARE(program.openRows(), (QList<int> { 0, 16, 16, 16, 16 }));
        // Picking the 15th, the date the calendar already holds, still moves the grid back to it.
        clickDay(calendar(program, 1), 15);
        QCOMPARE(grid.model().view().day, RunningProgram::today);
    }

    void theShadingFollowsTheDatesShown_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<QStringList>("steps"); // "Calender<n>:<day>" picks a day, else a click
        QTest::addColumn<QList<int>>("openRows");
        // Weekdays are open 08:00-16:00 (16 rows of 30 minutes from 08:00), weekends closed.
        // 15 January 2024 is a Monday.
        QTest::newRow("a pick in the first calendar: Saturday first")
            << 1 << QStringList { "Calender1:20" } << QList<int> { 0, 0, 16, 16, 16 };
        QTest::newRow("a pick in the second calendar: Friday 2 February first")
            << 1 << QStringList { "Calender2:2" } << QList<int> { 16, 0, 0, 16, 16 };
        QTest::newRow("7 Dage reaches the weekend")
            << 1 << QStringList { "N7Dage1" } << QList<int> { 16, 16, 16, 16, 16, 0, 0 };
        QTest::newRow("a pick after 1 Dag: Sunday alone")
            << 1 << QStringList { "N1Dag1", "Calender1:21" } << QList<int> { 0 };
        // Two resources per day give ten columns: Saturday ×2 and Sunday ×2 closed, then three
        // weekdays ×2 open.
        QTest::newRow("Flere Ressourcer pr dag. from Saturday: each day's columns alike")
            << 3 << QStringList { "Calender1:20", "VisMode3", "VisRes2" }
            << QList<int> { 0, 0, 0, 0, 16, 16, 16, 16, 16, 16 };
        // Each of the two resource groups runs Friday to Tuesday with the same shading: 16, 0, 0,
        // 16, 16.
        QTest::newRow("Flere dage pr. Ressource. from Friday: each group by its dates")
            << 3 << QStringList { "Calender1:19", "VisRes2" }
            << QList<int> { 16, 0, 0, 16, 16, 16, 0, 0, 16, 16 };
        QTest::newRow("the next page keeps each group's dates")
            << 5 << QStringList { "Calender1:19", "VisRes2", "bMekFrem" }
            << QList<int> { 16, 0, 0, 16, 16, 16, 0, 0, 16, 16 };
        // Switching the mode regroups by day: Friday ×2 open, Saturday and Sunday ×2 closed, then
        // Monday and Tuesday ×2 open.
        QTest::newRow("from resource groups to days of two resources")
            << 3 << QStringList { "Calender1:19", "VisRes2", "VisMode3" }
            << QList<int> { 16, 16, 0, 0, 0, 0, 16, 16, 16, 16 };
    }
    void theShadingFollowsTheDatesShown()
    {
        QFETCH(int, resources);
        QFETCH(QStringList, steps);
        MessageRecorder recorder;
        RunningProgram program(resources);
        QVERIFY(program.started());

        for (const QString &step : steps) {
            // A step with a colon splits into a calendar name and a day and is picked as a day;
            // any other step is a control name clicked through the program.
            const QStringList pick = step.split(QLatin1Char(':'));
            if (pick.size() == 2)
                clickDay(program.control<MonthCalendar>(pick[0]), pick[1].toInt());
            else
                program.click(step);
        }

        QTEST(program.openRows(), "openRows");
        QVERIFY(recorder.shown.isEmpty());
    }

    void browsingTheFirstCalendarMovesTheOtherTwo_data()
    {
        QTest::addColumn<int>("pickedDay");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QDate>("calendar1");
        QTest::addColumn<QDate>("calendar2");
        QTest::addColumn<QDate>("calendar3");
        QTest::newRow("month forward")
            << 15 << QStringList { "monthForward" } << QStringList { "2024-02", "2024-03", "2024-04" }
            << QDate(2024, 2, 15) << QDate(2024, 3, 15) << QDate(2024, 4, 15);
        QTest::newRow("year back") << 15 << QStringList { "yearBack" }
                                   << QStringList { "2023-01", "2023-02", "2023-03" } << QDate(2023, 1, 15)
                                   << QDate(2023, 2, 15) << QDate(2023, 3, 15);
        QTest::newRow("month back over the year end")
            << 15 << QStringList { "monthBack" } << QStringList { "2023-12", "2024-01", "2024-02" }
            << QDate(2023, 12, 15) << QDate(2024, 1, 15) << QDate(2024, 2, 15);
        QTest::newRow("year forward then month forward")
            << 15 << QStringList { "yearForward", "monthForward" }
            << QStringList { "2025-02", "2025-03", "2025-04" } << QDate(2025, 2, 15) << QDate(2025, 3, 15)
            << QDate(2025, 4, 15);
        // February 2024 has 29 days, so day 31 is cut to the 29th; the following calendars take
        // the 29th too.
        QTest::newRow("31st into a leap February takes its last day")
            << 31 << QStringList { "monthForward" } << QStringList { "2024-02", "2024-03", "2024-04" }
            << QDate(2024, 2, 29) << QDate(2024, 3, 29) << QDate(2024, 4, 29);
        // The 29th carries on into March rather than returning to the 31st, and calendar 3 keeps
        // it even in May.
        QTest::newRow("31st two months on keeps February's 29th")
            << 31 << QStringList { "monthForward", "monthForward" }
            << QStringList { "2024-03", "2024-04", "2024-05" } << QDate(2024, 3, 29) << QDate(2024, 4, 29)
            << QDate(2024, 5, 29);
        // January 2025 keeps the 31st; February 2025, not a leap year, is cut to the 28th; March
        // takes the 31st again.
        QTest::newRow("31st a year on keeps the 31st")
            << 31 << QStringList { "yearForward" } << QStringList { "2025-01", "2025-02", "2025-03" }
            << QDate(2025, 1, 31) << QDate(2025, 2, 28) << QDate(2025, 3, 31);
    }
    void browsingTheFirstCalendarMovesTheOtherTwo()
    {
        QFETCH(int, pickedDay);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, pages);
        QFETCH(QDate, calendar1);
        QFETCH(QDate, calendar2);
        QFETCH(QDate, calendar3);
        RunningProgram program(1);
        QVERIFY(program.started());
        MonthCalendar *c1 = calendar(program, 1);
        // Picking a day first fixes the day of the month that browsing carries along.
        clickDay(c1, pickedDay);
        // The grid's day is kept so the test can show that browsing the calendars never moves the
        // grid.
        const QDate gridDay = program.grid().model().view().day;

        for (const QString &name : buttons)
            QTest::mouseClick(c1->findChild<QToolButton *>(name), Qt::LeftButton);

        QCOMPARE((QStringList { page(c1), page(calendar(program, 2)), page(calendar(program, 3)) }), pages);
        // The first calendar's date went along into the month it shows; the other two follow it.
        QCOMPARE(c1->date(), calendar1);
        QCOMPARE(calendar(program, 2)->date(), calendar2);
        QCOMPARE(calendar(program, 3)->date(), calendar3);
        QCOMPARE(program.grid().model().view().day, gridDay);
    }

    void theThreeCalendarsAlwaysShowThreeMonthsInARow_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("pages");
        const QStringList unchanged { "2024-01", "2024-02", "2024-03" };
        // Wheel turns and keys in the second or third calendar leave all three pages as they are.
        QTest::newRow("wheel over the second") << 2 << QStringList { "wheel up" } << unchanged;
        QTest::newRow("wheel back over the third") << 3 << QStringList { "wheel down" } << unchanged;
        QTest::newRow("PageDown in the second") << 2 << QStringList { "PageDown" } << unchanged;
        QTest::newRow("PageUp in the third") << 3 << QStringList { "PageUp" } << unchanged;
        // End, then Right and Down, would pass the shown month's last day if the calendar let
        // them.
        QTest::newRow("arrow past the second's last day")
            << 2 << QStringList { "End", "Right", "Down" } << unchanged;
        QTest::newRow("arrow before the third's first day")
            << 3 << QStringList { "Home", "Left", "Up" } << unchanged;
        // In the first calendar the same input turns all three pages, keeping them three months in
        // a row.
        QTest::newRow("PageDown in the first moves all three")
            << 1 << QStringList { "PageDown" } << QStringList { "2024-02", "2024-03", "2024-04" };
        QTest::newRow("wheel over the first moves all three")
            << 1 << QStringList { "wheel up" } << QStringList { "2023-12", "2024-01", "2024-02" };
    }
    void theThreeCalendarsAlwaysShowThreeMonthsInARow()
    {
        QFETCH(int, number);
        QFETCH(QStringList, input);
        RunningProgram program(1);
        QVERIFY(program.started());
        MonthCalendar *c = calendar(program, number);
        QTableView *days = dayTable(c);

        for (const QString &step : input) {
            if (step.startsWith(QLatin1String("wheel"))) {
                // The wheel event is placed at the centre of the day table's viewport.
                const QPoint at = days->viewport()->rect().center();
                // The wheel turned up shows the month before.
                QWheelEvent wheel(at, days->viewport()->mapToGlobal(at), {},
                    QPoint(0, step.endsWith(QLatin1String("up")) ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                // Sending the event calls the viewport's handler directly, so the pages have
                // changed by the time it returns.
                QApplication::sendEvent(days->viewport(), &wheel);
            } else {
                const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
                // Maps a step such as "PageDown" to Qt::Key_PageDown through the Qt::Key meta
                // enum.
                QTest::keyClick(days, Qt::Key(keys.keyToValue(qPrintable(QStringLiteral("Key_") + step))));
            }
        }

        QTEST((QStringList {
                  page(calendar(program, 1)), page(calendar(program, 2)), page(calendar(program, 3)) }),
            "pages");
        // Nothing was picked; the selected date is in the month shown: in the two without browsing
        // the keys kept to it, and browsing the first took its date along.
        QCOMPARE(c->date().month(), c->monthShown());
        if (number == 1)
            QCOMPARE(c->date().day(), RunningProgram::today.day());
        // No input here picks a day, so the grid stays on today.
        QCOMPARE(program.grid().model().view().day, RunningProgram::today);
    }

    void paging_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QStringList>("groupHeadings");

        // The window keeps its size of three past the last resource, 6: from 6..8 Frem does
        // nothing more. Numbers with no resource are headed UKENDT.
        QTest::newRow("3 Ressource, Frem to the end and past it")
            << 7 << QStringList { "VisRes3", "bMekFrem", "bMekFrem", "bMekFrem" }
            << QStringList { "0..2", "3..5", "6..8", "6..8" } << QStringList { "Frida", "UKENDT", "UKENDT" };
        // Tilbage stops at the first page: 0..2 stays 0..2.
        QTest::newRow("3 Ressource, Tilbage to the start and past it")
            << 7
            << QStringList { "VisRes3", "bMekFrem", "bMekFrem", "bMekTilbage", "bMekTilbage", "bMekTilbage" }
            << QStringList { "0..2", "3..5", "6..8", "3..5", "0..2", "0..2" }
            << QStringList { "System", "Anne", "Bo" };
        // Three resources, one at a time: Frem stops at 2..2, because no resource 3 exists to
        // start a next window.
        QTest::newRow("1 Ressource in Flere dage pr. Ressource. steps one at a time")
            << 3 << QStringList { "VisMode2", "bMekFrem", "bMekFrem", "bMekFrem" }
            << QStringList { "0..0", "1..1", "2..2", "2..2" } << QStringList { "Bo" };
        QTest::newRow("Tilbage from 4..5 with 2 Ressource")
            << 6 << QStringList { "VisRes2", "bMekFrem", "bMekFrem", "bMekTilbage" }
            << QStringList { "0..1", "2..3", "4..5", "2..3" } << QStringList { "Bo", "Carl" };
        // At start-up the window is 0..0, and Frem steps one resource at a time. This view mode
        // shows no group headings.
        QTest::newRow("Frem in Normal uden Ressource. at start-up pages too")
            << 3 << QStringList { "bMekFrem", "bMekFrem" } << QStringList { "1..1", "2..2" } << QStringList();
    }
    void paging()
    {
        QFETCH(int, resources);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, windows);
        QFETCH(QStringList, groupHeadings);
        MessageRecorder recorder;
        RunningProgram program(resources);
        QVERIFY(program.started());

        QStringList seen;
        for (const QString &name : clicks) {
            program.click(name);
            // The window is read after each click, so the list pairs up with the clicks one to
            // one.
            seen.append(windowText(program));
        }

        QCOMPARE(seen, windows);
        QCOMPARE(program.groupHeadings(), groupHeadings);
        QVERIFY(recorder.shown.isEmpty());
    }

    void tilbageBelowTheLowestResourceGivesTheFirstPage()
    {
        // GIVEN "2 Ressource" with the window 1..2, as the resource register can leave it
        RunningProgram program(3);
        QVERIFY(program.started());
        program.click(QStringLiteral("VisRes2"));
        PlannerView view = program.window().view();
        // Sets a window that starts at 1, which a page of two from 0 never gives.
        view.firstResource = 1;
        view.lastResource = 2;
        // Shows the altered view through the display, so the grid and the program both hold the
        // 1..2 window.
        program.window().display().show(ViewStep { view });

        // One page back from 1..2 would start at −1; the expectations below show the window set to
        // the first page, 0..1, instead.
        program.click(QStringLiteral("bMekTilbage"));

        QCOMPARE(windowText(program), QStringLiteral("0..1"));
        QCOMPARE(program.groupHeadings(), (QStringList { "System", "Anne" }));
    }

    void blocksFollowTheResourceWindow()
    {
        // GIVEN resources 0..4 with appointments of resources 0, 3 and 4
        RunningProgram program(5);
        QVERIFY(program.started());
        const QDate monday = RunningProgram::today;
        program.addAppointment(QDateTime(monday, QTime(10, 0)), QDateTime(monday, QTime(11, 0)), 0, "R0");
        program.addAppointment(QDateTime(monday, QTime(9, 0)), QDateTime(monday, QTime(10, 0)), 3, "R3");
        program.addAppointment(
            QDateTime(monday.addDays(1), QTime(9, 0)), QDateTime(monday.addDays(1), QTime(10, 0)), 4, "R4");

        // WHEN "3 Ressource" then "Frem": window 3..5
        program.click(QStringLiteral("VisRes3"));
        program.click(QStringLiteral("bMekFrem"));

        // THEN the groups are Carl, Dorte and UKENDT, each resource's block in its own group
        QCOMPARE(program.groupHeadings(), (QStringList { "Carl", "Dorte", "UKENDT" }));
        // Five day columns per group put Carl's Monday block at 0 and Dorte's Tuesday block at 5 +
        // 1 = 6. The UKENDT group for number 5 has no blocks.
        QCOMPARE(program.shownBlocks(), (QStringList { "R3@0", "R4@6" }));

        // WHEN "Normal uden Ressource.": only resource 0's appointments, placed by day
        program.click(QStringLiteral("VisMode1"));
        // Resource 0's Monday appointment is the only block; the other resources' appointments are
        // not shown.
        QCOMPARE(program.shownBlocks(), QStringList { "R0@0" });
    }

    void pickingAResourceShowsItAlone_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("columnHeadings");
        QTest::addColumn<QStringList>("groupHeadings");
        // Monday 15 to Friday 19 January 2024, as the column headings give them.
        const QStringList days { "15-01-2024", "16-01-2024", "17-01-2024", "18-01-2024", "19-01-2024" };
        QTest::newRow("five side by side in Flere dage pr. Ressource.")
            << QStringList { "VisRes5" } << 2 << days << QStringList { "Carl" };
        // With resources per day the columns become Carl's five times, and the groups become the
        // days.
        QTest::newRow("Flere Ressourcer pr dag.")
            << QStringList { "VisMode3", "VisRes2" } << 3
            << QStringList { "Carl", "Carl", "Carl", "Carl", "Carl" } << days;
        QTest::newRow("Normal uden Ressource. at start-up") << QStringList() << 1 << days << QStringList();
    }
    void pickingAResourceShowsItAlone()
    {
        QFETCH(QStringList, before);
        QFETCH(int, mode);
        QFETCH(QStringList, columnHeadings);
        QFETCH(QStringList, groupHeadings);
        RunningProgram program(5);
        QVERIFY(program.started());
        // The two appointments share a time on different resources, so after the pick only Carl's
        // may show.
        program.addAppointment(QDateTime(RunningProgram::today, QTime(9, 0)),
            QDateTime(RunningProgram::today, QTime(10, 0)), 3, "Carl's");
        program.addAppointment(QDateTime(RunningProgram::today, QTime(9, 0)),
            QDateTime(RunningProgram::today, QTime(10, 0)), 0, "System's");
        for (const QString &name : before)
            program.click(name);
        const ViewMode modeBefore = program.grid().model().view().mode;

        // WHEN the user opens the picker and clicks "Carl" (resource 3)
        auto *picker = program.control<QComboBox>(QStringLiteral("DbMekLookUp"));
        // The popup opens asynchronously, so the test waits until its list is visible before
        // clicking.
        picker->showPopup();
        QAbstractItemView *list = picker->view();
        QTRY_VERIFY(list->isVisible());
        // The list holds System, Anne, Bo, Carl in resource order, so row 3 is Carl.
        const QModelIndex carl = list->model()->index(3, picker->modelColumn());
        QCOMPARE(carl.data().toString(), QStringLiteral("Carl"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(carl).center());

        // THEN Carl alone is shown, "1 Ressource" ticked, the view mode kept
        QCOMPARE(picker->currentText(), QStringLiteral("Carl"));
        QCOMPARE(windowText(program), QStringLiteral("3..3"));
        QCOMPARE(program.grid().model().view().mode, modeBefore);
        // ViewMode values count from 0, while the menu names VisMode1 to VisMode3 count from 1.
        QCOMPARE(int(program.grid().model().view().mode) + 1, mode);
        QVERIFY(program.action(QStringLiteral("VisRes1"))->isChecked());
        QCOMPARE(program.window().view().shownResourceCount(), 1);
        QCOMPARE(program.columnHeadings(), columnHeadings);
        QCOMPARE(program.groupHeadings(), groupHeadings);
        QCOMPARE(program.shownBlocks(), QStringList { "Carl's@0" });

        // WHEN "Frem": the next single resource; the picker keeps its choice
        program.click(QStringLiteral("bMekFrem"));
        QCOMPARE(windowText(program), QStringLiteral("4..4"));
        QCOMPARE(picker->currentText(), QStringLiteral("Carl"));
    }

    void pickersListTheNamesUnderTheirTitle_data()
    {
        QTest::addColumn<QString>("window");
        // One row uses the picker inside the main window's ResGroup; the other uses the one inside
        // the appointment dialog frmAftaleTekst.
        QTest::newRow("the main window's picker") << "ResGroup";
        QTest::newRow("the appointment dialog's picker") << "frmAftaleTekst";
    }
    void pickersListTheNamesUnderTheirTitle()
    {
        QFETCH(QString, window);
        RunningProgram program(5);
        QVERIFY(program.started());
        auto *holder = program.control<QWidget>(window);
        auto *picker = holder->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"));
        QVERIFY(picker);
        // The picker's top-level window is shown first, so that the popup can open.
        holder->window()->show();

        // WHEN the drop-down is opened
        picker->showPopup();
        QAbstractItemView *list = picker->view();
        QTRY_VERIFY(list->isVisible());

        // THEN "Navn" heads the one column of names, above the first and with room for the last
        auto *title = list->findChild<QHeaderView *>();
        QVERIFY(title);
        QVERIFY(title->isVisible());
        QCOMPARE(title->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Navn"));
        QCOMPARE(title->count(), 1);
        // The title row sits wholly above the list's viewport, so it never covers the first name.
        QVERIFY(title->geometry().bottom() < list->viewport()->geometry().top());
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, picker->modelColumn());
        QCOMPARE(last.data().toString(), QStringLiteral("Dorte"));
        // The last name, Dorte, must fit inside the viewport without scrolling.
        QVERIFY(list->viewport()->rect().contains(list->visualRect(last)));
        // The list is at least 20 average characters wide.
        QVERIFY(list->width() >= 20 * list->fontMetrics().averageCharWidth());
        picker->hidePopup();
    }

    void pickerByKeyboard()
    {
        RunningProgram program(3);
        QVERIFY(program.started());
        auto *picker = program.control<QComboBox>(QStringLiteral("DbMekLookUp"));
        picker->setFocus();
        // Each Down arrow moves to the next name and shows that resource alone: Anne is resource
        // 1, then Bo is resource 2.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(picker->currentText(), QStringLiteral("Anne"));
        QCOMPARE(windowText(program), QStringLiteral("1..1"));
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(windowText(program), QStringLiteral("2..2"));
    }

    void missingResource0IsAddedAgain()
    {
        // GIVEN a database whose resource 0 is gone, while Normal uden Ressource. is shown
        MessageRecorder recorder;
        // The set-up function runs on the database before start-up and deletes resource 0's row.
        RunningProgram program(3, {}, RegionalSettings::danish(), [](QSqlDatabase db) {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM Res WHERE MekKey = 0")));
        });
        QVERIFY(program.started());
        // −1 means the resource list has no row for resource number 0.
        QCOMPARE(program.window().resourceList()->rowOfResourceNumber(0), -1);

        program.window().navigation().checkSystemResource();

        // The check shows two messages, the first with a trailing space, then inserts resource 0
        // again.
        QCOMPARE(recorder.texts(), (QStringList { "No default found ", "Default added" }));
        QSqlQuery q(program.otherCopy());
        QVERIFY(q.exec(QStringLiteral("SELECT Navn FROM Res WHERE MekKey = 0")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("System"));
        // Exactly one row with MekKey 0, named System, must exist in the database afterwards.
        QVERIFY(!q.next());
        QVERIFY(program.window().resourceList()->rowOfResourceNumber(0) >= 0);
        // The view ends in the days mode, with its menu action VisMode1 ticked.
        QCOMPARE(program.grid().model().view().mode, ViewMode::days);
        QVERIFY(program.action(QStringLiteral("VisMode1"))->isChecked());
    }

    void resourceCheckSetsTheViewForWhatIsLeft_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("enabled");
        // With several resources the check picks mode 2 and leaves paging and the picker enabled.
        // With only System it picks mode 1 and disables both.
        QTest::newRow("three resources: Flere dage pr. Ressource.") << 3 << 2 << true;
        QTest::newRow("only System: Normal uden Ressource.") << 1 << 1 << false;
    }
    void resourceCheckSetsTheViewForWhatIsLeft()
    {
        QFETCH(int, resources);
        QFETCH(int, mode);
        QFETCH(bool, enabled);
        MessageRecorder recorder;
        RunningProgram program(resources);
        QVERIFY(program.started());

        program.window().navigation().checkSystemResource();

        // The view's mode plus one must match the expected menu number, and the VisMode action of
        // that number must be ticked.
        QCOMPARE(int(program.grid().model().view().mode) + 1, mode);
        QVERIFY(program.action(QStringLiteral("VisMode%1").arg(mode))->isChecked());
        QCOMPARE(program.control<QWidget>(QStringLiteral("bMekFrem"))->isEnabled(), enabled);
        QCOMPARE(program.control<QWidget>(QStringLiteral("DbMekLookUp"))->isEnabled(), enabled);
        QVERIFY(recorder.shown.isEmpty());
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
