#include "appointments/appointmentchanges.h"
#include "appointments/serieschanges.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/questionanswers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

const QByteArray repeatOn = "[Extra]\r\nRepeat=1\r\nDragEdit=1\r\n";

// Tuesday the week before today (a Monday), 10:00-11:00: the first of five weekly occurrences.
QDate firstTuesday()
{
    return RunningProgram::today.addDays(-6);
}

QDateTime tuesday(int week, int hour)
{
    return QDateTime(firstTuesday().addDays(7 * week), QTime(hour, 0), Qt::UTC);
}

// The stored rows as "week hh:mm heading", the week counted from the first Tuesday.
QStringList stored(const RunningProgram &program)
{
    QStringList rows;
    for (const Appointment &a : program.rows()) {
        rows << QStringLiteral("%1 %2 %3")
                    .arg(firstTuesday().daysTo(a.start.date()) / 7)
                    .arg(a.start.time().toString(QStringLiteral("hh:mm")), a.heading);
    }
    rows.sort();
    return rows;
}

QStringList weeks(const QList<int> &numbers, const QString &heading = QStringLiteral("Fysioterapi"),
    const QString &time = QStringLiteral("10:00"))
{
    QStringList rows;
    for (const int n : numbers)
        rows << QStringLiteral("%1 %2 %3").arg(n).arg(time, heading);
    return rows;
}

enum class Action
{
    Edit, // a new heading in the dialog
    Delete, // "Slet"
    Drag, // the block two hours later
};

// The program with repeating bookings and drag editing on, a weekly series of five from the
// Tuesday before today, and the grid on the week of its third occurrence (week 1).
struct Desk
{
    RunningProgram program { 1, repeatOn };
    QString key; // week 1's row

    Desk()
    {
        Appointment first;
        first.start = tuesday(0, 10);
        first.end = tuesday(0, 11);
        first.heading = QStringLiteral("Fysioterapi");
        program.window().appointmentChanges().series().create(first, QStringLiteral("FREQ=WEEKLY;COUNT=5"));
        program.showDay(RunningProgram::today.addDays(7));
        for (const Appointment &a : program.rows()) {
            if (a.start == tuesday(2, 10))
                key = a.key;
        }
    }

    QWidget *area() { return program.grid().viewport(); }

    // Does `action` on week 1's block, giving `answer` to the question; returns the questions
    // asked.
    QStringList act(Action action, const QString &answer)
    {
        PlannerGrid &grid = program.grid();
        grid.selectItem(key);
        QStringList asked;
        switch (action) {
        case Action::Edit:
            answerDialog(
                QStringLiteral("frmAftaleTekst"),
                [&](QDialog *dialog) {
                    dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"))
                        ->setText(QStringLiteral("Ny"));
                    asked = answerQuestions(QStringLiteral("SeriesQuestion"), { answer },
                        [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
                },
                [&] { program.click(QStringLiteral("bOpretRet")); });
            break;
        case Action::Delete:
            asked = answerQuestions(QStringLiteral("SeriesQuestion"), { answer },
                [&] { program.click(QStringLiteral("Button1")); });
            break;
        case Action::Drag: {
            const QRect block = grid.itemRect(key);
            const int row = grid.cellRect(0, 1).top() - grid.cellRect(0, 0).top();
            const QPoint from = block.center() - QPoint(0, block.height() / 4);
            const QPoint to = from + QPoint(0, 4 * row);
            QTest::mousePress(area(), Qt::LeftButton, {}, from);
            QTest::mouseMove(area(), (from + to) / 2);
            asked = answerQuestions(QStringLiteral("SeriesQuestion"), {}, [&] {
                QTest::mouseMove(area(), to);
                QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
            });
            break;
        }
        }
        return asked;
    }
};

} // namespace

Q_DECLARE_METATYPE(Action)

// Changing or deleting one occurrence of a repeating booking asks which: "Kun denne", "Denne
// og fremtidige" or "Alle" (from today on; the past stays). A drag moves only the one dragged.
// Each is one step to undo.
class TestSeriesCommands : public QObject
{
    Q_OBJECT

private slots:
    void occurrenceAsksWhich_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("questions");
        const QString ny = QStringLiteral("Ny");
        QTest::newRow("edit only this")
            << Action::Edit << "onlyThis" << weeks({ 0, 1 }) + weeks({ 2 }, ny) + weeks({ 3, 4 }) << 1;
        QTest::newRow("edit this and following")
            << Action::Edit << "thisAndFollowing" << weeks({ 0, 1 }) + weeks({ 2, 3, 4 }, ny) << 1;
        QTest::newRow("edit all") << Action::Edit << "all" << weeks({ 0 }) + weeks({ 1, 2, 3, 4 }, ny) << 1;
        QTest::newRow("edit cancelled") << Action::Edit << "cancel" << weeks({ 0, 1, 2, 3, 4 }) << 1;
        QTest::newRow("delete only this") << Action::Delete << "onlyThis" << weeks({ 0, 1, 3, 4 }) << 1;
        QTest::newRow("delete this and following")
            << Action::Delete << "thisAndFollowing" << weeks({ 0, 1 }) << 1;
        QTest::newRow("delete all") << Action::Delete << "all" << weeks({ 0 }) << 1;
        QTest::newRow("delete cancelled") << Action::Delete << "cancel" << weeks({ 0, 1, 2, 3, 4 }) << 1;
        QTest::newRow("drag only this")
            << Action::Drag << QString()
            << weeks({ 0, 1, 3, 4 }) + weeks({ 2 }, QStringLiteral("Fysioterapi"), "12:00") << 0;
    }
    void occurrenceAsksWhich()
    {
        QFETCH(Action, action);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        QFETCH(int, questions);
        Desk desk;
        QVERIFY(desk.program.started());
        QVERIFY(!desk.key.isEmpty());
        const QStringList before = stored(desk.program);
        QCOMPARE(before, weeks({ 0, 1, 2, 3, 4 }));
        // WHEN the user does it on week 1's block, answering the question
        const QStringList asked = desk.act(action, answer);
        // THEN the question came as often as expected, and the rows are as answered
        QCOMPARE(asked.size(), questions);
        expected.sort();
        QCOMPARE(stored(desk.program), expected);
        // AND undo takes the whole change back as one step
        if (expected != before) {
            QVERIFY(desk.program.window().appointmentChanges().undo(
                [](StoredRow) { return ConflictChoice::Mine; }));
            QCOMPARE(stored(desk.program), before);
        }
    }

    void blocksOfASeriesSayTheirRule()
    {
        // GIVEN the series and a plain appointment in the week shown
        Desk desk;
        desk.program.addAppointment(tuesday(2, 14), tuesday(2, 15), 0, QStringLiteral("Enkelt"));
        desk.program.window().rereadGrid();
        // THEN the grid knows the occurrences for their mark and tooltip, in words
        QStringList shown;
        for (const AppointmentItem &item : desk.program.grid().model().items())
            shown << item.heading + QStringLiteral(": ") + item.repeat;
        shown.sort();
        QCOMPARE(shown, QStringList({ "Enkelt: ", "Fysioterapi: hver uge, tirsdag, 5 gange" }));
    }

    void weeklySeriesMadeInTheDialog()
    {
        // GIVEN the program with repeating bookings on, a cell of Tuesday 10:00 selected
        RunningProgram program(1, repeatOn);
        QVERIFY(program.started());
        program.grid().selectCells(1, 4, 2);
        // WHEN the dialog saves it with "Hver uge", "Efter 4 gange"
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"))
                    ->setText(QStringLiteral("Møde"));
                auto *repeat = dialog->findChild<QComboBox *>(QStringLiteral("cbGentag"));
                QVERIFY(repeat->isVisible());
                repeat->setCurrentIndex(int(RepeatChoice::Preset::Weekly));
                emit repeat->activated(repeat->currentIndex());
                dialog->findChild<QComboBox *>(QStringLiteral("cbGentagSlut"))->setCurrentIndex(1);
                dialog->findChild<QSpinBox *>(QStringLiteral("seGentagAntal"))->setValue(4);
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));
        // THEN it is on the Tuesdays of four weeks
        QStringList rows;
        for (const Appointment &a : program.rows())
            rows << a.start.toString(QStringLiteral("yyyy-MM-dd hh:mm ")) + a.heading;
        QCOMPARE(rows,
            QStringList({ "2024-01-16 10:00 Møde", "2024-01-23 10:00 Møde", "2024-01-30 10:00 Møde",
                "2024-02-06 10:00 Møde" }));
    }

    void repeatFieldHiddenWithTheExtraOff()
    {
        RunningProgram program(1);
        QVERIFY(program.started());
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                QVERIFY(!dialog->findChild<QComboBox *>(QStringLiteral("cbGentag"))->isVisible());
                dialog->reject();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));
    }
};

QTEST_MAIN(TestSeriesCommands)
#include "tst_seriescommands.moc"
