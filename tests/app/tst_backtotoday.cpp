#include "runningprogram.h"
#include "schedule/gridnowline.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"

#include <QTest>
#include <QToolButton>

namespace {

MonthCalendar *calendar(RunningProgram &program, int number)
{
    return program.control<MonthCalendar>(QStringLiteral("Calender%1").arg(number));
}

QString shownMonths(RunningProgram &program)
{
    QStringList months;
    for (int n = 1; n <= 3; ++n) {
        const MonthCalendar *c = calendar(program, n);
        months.append(QStringLiteral("%1-%2").arg(c->yearShown()).arg(c->monthShown()));
    }
    return months.join(QLatin1Char(' '));
}

// The user leaves today: the grid three weeks on, the first calendar browsed two months on
// (taking the other two along) and a day picked there.
void wanderOff(RunningProgram &program)
{
    MonthCalendar *first = calendar(program, 1);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(first->findChild<QToolButton *>(QStringLiteral("monthForward")), Qt::LeftButton);
    program.showDay(RunningProgram::today.addDays(21));
}

void pressCtrlT(RunningProgram &program)
{
    program.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.window()));
    QTest::keyClick(&program.window(), Qt::Key_T, Qt::ControlModifier);
}

} // namespace

class TestBackToToday : public QObject
{
    Q_OBJECT

private slots:
    void buttonAndKeyBringGridAndCalendarsToToday_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+T") << true;
    }
    void buttonAndKeyBringGridAndCalendarsToToday()
    {
        QFETCH(bool, key);
        // GIVEN the time line switched on in Mirvo.ini, and a user who has wandered off
        RunningProgram program(3, "[Extra]\nNowLine=1\n");
        QVERIFY(program.started());
        auto *button = program.control<QToolButton>(QStringLiteral("bToday"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Gå til i dag"));
        wanderOff(program);
        QCOMPARE(shownMonths(program), QStringLiteral("2024-3 2024-4 2024-5"));
        // WHEN the button is clicked or Ctrl+T pressed
        if (key)
            pressCtrlT(program);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        // THEN the grid starts on today and the calendars show this month and the next two,
        // the first with today selected
        QCOMPARE(program.grid().model().view().day, RunningProgram::today);
        QCOMPARE(shownMonths(program), QStringLiteral("2024-1 2024-2 2024-3"));
        QCOMPARE(calendar(program, 1)->date(), RunningProgram::today);
        QVERIFY(calendar(program, 1)->selectionShown());
        QVERIFY(!calendar(program, 2)->selectionShown());
        // AND the line stands in today's column at the clock's 09:00
        const TodayMarks marks = program.grid().nowLine()->marks();
        QCOMPARE(marks.columns, std::vector<int> { 0 });
        QCOMPARE(marks.lineMinute, std::optional<int>(9 * 60));
    }

    void theSettingSwitchesItAll()
    {
        // GIVEN no [Extra] section: nothing of it shows, and the key does nothing
        RunningProgram program(1);
        QVERIFY(program.started());
        auto *button = program.control<QToolButton>(QStringLiteral("bToday"));
        QVERIFY(button);
        QVERIFY(!button->isVisible());
        QVERIFY(program.grid().nowLine()->marks().columns.empty());
        wanderOff(program);
        pressCtrlT(program);
        QCOMPARE(program.grid().model().view().day, RunningProgram::today.addDays(21));
        QCOMPARE(shownMonths(program), QStringLiteral("2024-3 2024-4 2024-5"));

        // WHEN the settings window switches it on, THEN the button shows and the key works
        DisplayPreferences nowLine = program.window().preferences();
        nowLine.extras = { false, true, false };
        program.window().apply(nowLine);
        QVERIFY(button->isVisible());
        pressCtrlT(program);
        QCOMPARE(program.grid().model().view().day, RunningProgram::today);

        // AND switched off again, both are gone
        nowLine.extras = {};
        program.window().apply(nowLine);
        QVERIFY(!button->isVisible());
        program.showDay(RunningProgram::today.addDays(7));
        pressCtrlT(program);
        QCOMPARE(program.grid().model().view().day, RunningProgram::today.addDays(7));
    }
};

QTEST_MAIN(TestBackToToday)
#include "tst_backtotoday.moc"
