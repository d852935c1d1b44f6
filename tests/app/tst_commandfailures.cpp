/*
 * Drives each user command of the main window, its dialogs, the grid and the month calendars into
 * a failing database. It checks that the database's own error text shows once as an error box and
 * that the program then goes on working. Trouble switches one Failure on and off: a locked
 * database, or a hidden Schedules, Res or Settings table. Each data row pairs a Failure with a
 * Drive, a function that performs the command and calls trouble.start() at the point the failure
 * should hit. The test then ends the trouble itself, clears the recorder, presses bMultiUser and
 * compares the stored headings with the row's expected list.
 */
#include "appointments/appointmentdialog.h"
#include "runningprogram.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// How the data layer is made to fail: another copy holds the file locked, or a table is gone.
enum class Failure
{
    // Locked uses the program's database lock; each of the other three hides the one table that
    // Trouble::table() names for it.
    Locked,
    NoSchedules,
    NoRes,
    NoSettings
};

// Brings a failure on and lifts it again, for one running program.
class Trouble
{
public:
    // Keeps a reference to the program, so a Trouble must not outlive it; nothing changes until
    // start() is called.
    Trouble(RunningProgram &program, Failure failure)
        : m_program(program)
        , m_failure(failure)
    { }
    // Lifts a failure still on when the Trouble goes out of scope, so a test that leaves early
    // does not leave the database locked or a table hidden.
    ~Trouble() { end(); }

    void start()
    {
        // m_on makes start and end idempotent: a drive can end the trouble and the test can call
        // end again afterwards without unlocking or restoring twice.
        if (m_on)
            return;
        m_on = true;
        if (m_failure == Failure::Locked)
            m_program.lockDatabase();
        else
            m_program.hideTable(table());
    }

    void end()
    {
        if (!m_on)
            return;
        m_on = false;
        if (m_failure == Failure::Locked)
            m_program.unlockDatabase();
        else
            m_program.restoreTable(table());
    }

    // The database's own text for the failure.
    QString errorText() const
    {
        // Locked gives "database is locked"; a missing table gives "no such table: " plus its
        // name, for example "no such table: Res" for NoRes.
        return m_failure == Failure::Locked ? QStringLiteral("database is locked")
                                            : QStringLiteral("no such table: ") + table();
    }

private:
    QString table() const
    {
        // Locked also lands on default here, but start, end and errorText test for Locked before
        // they call table(), so its result is not used then.
        switch (m_failure) {
        case Failure::NoSchedules:
            return QStringLiteral("Schedules");
        case Failure::NoRes:
            return QStringLiteral("Res");
        default:
            return QStringLiteral("Settings");
        }
    }

    RunningProgram &m_program;
    Failure m_failure;
    // True between start() and end().
    bool m_on = false;
};

// What the user does: starts the trouble where the command should meet it and may end it
// where the command is to be finished.
using Drive = std::function<void(RunningProgram &, Trouble &)>;

// Clicks the named push button with the mouse, so the press goes through the widget's own click
// handling.
void press(QWidget *window, const QString &button)
{
    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
}

// Clicks the centre of the first cell, in row order, of the calendar's table view whose text
// equals the day number.
void clickDay(MonthCalendar *calendar, int day)
{
    auto *view = calendar->findChild<QTableView *>();
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(day)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
    }
    // Without a match there is no click and only a warning, so the test then fails at the check of
    // the recorded messages.
    qWarning("no cell shows day %d", day);
}

// The failure starts before the click, so the command meets it at once.
Drive clickAfterTrouble(const QString &name)
{
    return [name](RunningProgram &program, Trouble &trouble) {
        trouble.start();
        program.click(name);
    };
}

// The calendar is found by the object name Calender followed by the given number.
Drive pickDay(int calendar, int day)
{
    return [calendar, day](RunningProgram &program, Trouble &trouble) {
        trouble.start();
        clickDay(program.control<MonthCalendar>(QStringLiteral("Calender%1").arg(calendar)), day);
    };
}

// Clicks the centre of the next or previous button drawn in the grid's heading, using the
// rectangles from the grid's geometry.
Drive headingButton(bool next)
{
    return [next](RunningProgram &program, Trouble &trouble) {
        trouble.start();
        const GridGeometry g = program.grid().geometry();
        const QRectF button = next ? g.nextButtonRect() : g.previousButtonRect();
        QTest::mouseClick(program.grid().viewport(), Qt::LeftButton, {}, button.center().toPoint());
    };
}

// Opens the window `name` by the menu item or button `opener`, and there does `inside`.
Drive inWindow(
    const QString &opener, const QString &name, const std::function<void(QDialog *, Trouble &)> &inside)
{
    // Captures by value so that opener, name and inside remain valid after this call returns.
    return [=](RunningProgram &program, Trouble &trouble) {
        const bool shown = answerDialog(
            name, [&](QDialog *window) { inside(window, trouble); }, [&] { program.click(opener); });
        // A window that does not open fails the row, with its name as the message.
        QVERIFY2(shown, qPrintable(name));
    };
}

// The appointment dialog opened by `open`: OK fails and leaves it open with the typed heading;
// with the trouble over, `finally` is pressed.
Drive appointmentDialog(const std::function<void(RunningProgram &)> &open, const QString &finally)
{
    return [=](RunningProgram &program, Trouble &trouble) {
        const bool shown = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                auto *heading = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
                heading->setText(QStringLiteral("Ny"));
                // The failure starts only after the heading is typed, so it hits the OK press and
                // not the opening of the dialog.
                trouble.start();
                press(dialog, QStringLiteral("Button1"));
                // A failed save must leave the dialog open with the typed heading unchanged.
                QVERIFY(dialog->isVisible());
                QCOMPARE(heading->text(), QStringLiteral("Ny"));
                trouble.end();
                // With Button1 the save is retried after the trouble and stores "Ny"; the rows
                // that pass Button2 expect no new heading stored.
                press(dialog, finally);
            },
            [&] { open(program); });
        QVERIFY(shown);
    };
}

// Headings in the order of the rows given; the caller sorts them before comparing.
QStringList subjects(const QList<Appointment> &rows)
{
    QStringList list;
    for (const Appointment &a : rows)
        list.append(a.heading);
    return list;
}

} // namespace

// Registers both types so they can be columns of QTest data rows.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Drive)

class TestCommandFailures : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandReportsTheErrorAndTheProgramGoesOn_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<Drive>("drive");
        QTest::addColumn<QStringList>("stored"); // the headings stored afterwards

        // Most rows expect only the appointment "A" afterwards, since the failed command stored
        // nothing.
        const QStringList unchanged { "A" };

        // The main menu.
        QTest::newRow("Normal uden Ressource.")
            << Failure::Locked << clickAfterTrouble(QStringLiteral("VisMode1")) << unchanged;
        QTest::newRow("Flere dage pr. Ressource.")
            << Failure::NoRes << clickAfterTrouble(QStringLiteral("VisMode2")) << unchanged;
        QTest::newRow("Flere Ressourcer pr dag.")
            << Failure::Locked << clickAfterTrouble(QStringLiteral("VisMode3")) << unchanged;
        QTest::newRow("3 Dage") << Failure::NoSchedules << clickAfterTrouble(QStringLiteral("N3Dage1"))
                                << unchanged;
        QTest::newRow("2 Ressource") << Failure::Locked << clickAfterTrouble(QStringLiteral("VisRes2"))
                                     << unchanged;
        // With the database locked, the list must not open at all.
        QTest::newRow("Aftaler: opening the list")
            << Failure::Locked << Drive([](RunningProgram &program, Trouble &trouble) {
                   trouble.start();
                   const bool shown = answerDialog(
                       QStringLiteral("frmAftaler"), [](QDialog *) {},
                       [&] { program.click(QStringLiteral("Aftaler1")); });
                   QVERIFY(!shown);
               })
            << unchanged;
        QTest::newRow("Aftaler: &Slet in the list")
            << Failure::Locked
            << inWindow(QStringLiteral("Aftaler1"), QStringLiteral("frmAftaler"),
                   [](QDialog *list, Trouble &trouble) {
                       // The list deletes only the row the user highlighted.
                       list->findChild<QTableView *>(QStringLiteral("wwDBGrid1"))->selectRow(0);
                       trouble.start();
                       press(list, QStringLiteral("BitBtn2"));
                       // The failed delete keeps the list open; once the trouble ends, BitBtn1
                       // closes it.
                       QVERIFY(list->isVisible());
                       trouble.end();
                       press(list, QStringLiteral("BitBtn1"));
                   })
            << unchanged;
        QTest::newRow("Aftaler: &Luk") << Failure::NoSchedules
                                       << inWindow(QStringLiteral("Aftaler1"), QStringLiteral("frmAftaler"),
                                              [](QDialog *list, Trouble &trouble) {
                                                  trouble.start();
                                                  press(list, QStringLiteral("BitBtn1"));
                                              })
                                       << unchanged;
        QTest::newRow("Aftaler: the close box")
            << Failure::Locked
            << inWindow(QStringLiteral("Aftaler1"), QStringLiteral("frmAftaler"),
                   [](QDialog *list, Trouble &trouble) {
                       trouble.start();
                       // Closes by the window's close box instead of a button.
                       list->close();
                   })
            << unchanged;
        QTest::newRow("Ressource kartotek: closing")
            << Failure::Locked
            << inWindow(QStringLiteral("Kartotek1"), QStringLiteral("frmRessourcer"),
                   [](QDialog *window, Trouble &trouble) {
                       trouble.start();
                       press(window, QStringLiteral("BitBtn1"));
                   })
            << unchanged;
        QTest::newRow("Ressource kartotek: &Opret")
            << Failure::NoRes
            << inWindow(QStringLiteral("Kartotek1"), QStringLiteral("frmRessourcer"),
                   [](QDialog *window, Trouble &trouble) {
                       // The typed name must survive the failed create.
                       auto *name = window->findChild<QLineEdit *>(QStringLiteral("eInsertMekNavn"));
                       name->setText(QStringLiteral("Ny"));
                       trouble.start();
                       press(window, QStringLiteral("bOpretMek"));
                       QVERIFY(window->isVisible());
                       QCOMPARE(name->text(), QStringLiteral("Ny"));
                       trouble.end();
                       press(window, QStringLiteral("BitBtn1"));
                   })
            << unchanged;
        QTest::newRow("Ressource kartotek: &Slet")
            << Failure::Locked
            << inWindow(QStringLiteral("Kartotek1"), QStringLiteral("frmRessourcer"),
                   [](QDialog *window, Trouble &trouble) {
                       // Row 2 is selected before the delete button is pressed.
                       window->findChild<QTableView *>(QStringLiteral("wwDBGrid2"))->selectRow(2);
                       trouble.start();
                       press(window, QStringLiteral("HTMLButton1"));
                       QVERIFY(window->isVisible());
                       trouble.end();
                       press(window, QStringLiteral("BitBtn1"));
                   })
            << unchanged;
        QTest::newRow("Ressource kartotek: renaming System")
            << Failure::Locked
            << inWindow(QStringLiteral("Kartotek1"), QStringLiteral("frmRessourcer"),
                   [](QDialog *window, Trouble &trouble) {
                       window->findChild<QLineEdit *>(QStringLiteral("eInsertMekNavn"))
                           ->setText(QStringLiteral("Hus"));
                       // The rename meets the lock, so the window must stay open until the trouble
                       // ends.
                       trouble.start();
                       press(window, QStringLiteral("HTMLButton2"));
                       QVERIFY(window->isVisible());
                       trouble.end();
                       press(window, QStringLiteral("BitBtn1"));
                   })
            << unchanged;
        QTest::newRow("Åbnings tider: opening")
            << Failure::NoSettings << Drive([](RunningProgram &program, Trouble &trouble) {
                   // Here the trouble starts before the window opens; the window still opens, and
                   // the handler ends the trouble before closing it.
                   trouble.start();
                   const bool shown = answerDialog(
                       QStringLiteral("frmArbejdstider"),
                       [&](QDialog *window) {
                           trouble.end();
                           press(window, QStringLiteral("BitBtn1"));
                       },
                       [&] { program.click(QStringLiteral("Arbejdstider1")); });
                   QVERIFY(shown);
               })
            << unchanged;
        QTest::newRow("Åbnings tider: closing")
            << Failure::Locked
            << inWindow(QStringLiteral("Arbejdstider1"), QStringLiteral("frmArbejdstider"),
                   [](QDialog *window, Trouble &trouble) {
                       auto *monday = window->findChild<QComboBox *>(QStringLiteral("CbManFra"));
                       monday->setEditText(QStringLiteral("07:00"));
                       // The typed time must remain after the failed close; the second press, with
                       // the trouble over, must close the window.
                       trouble.start();
                       press(window, QStringLiteral("BitBtn1"));
                       QVERIFY(window->isVisible());
                       QCOMPARE(monday->currentText(), QStringLiteral("07:00"));
                       trouble.end();
                       press(window, QStringLiteral("BitBtn1"));
                       QVERIFY(!window->isVisible());
                   })
            << unchanged;
        QTest::newRow("Indstillinger: closing")
            << Failure::NoSchedules
            << inWindow(QStringLiteral("Indstillinger1"), QStringLiteral("frmIndstillinger"),
                   [](QDialog *window, Trouble &trouble) {
                       trouble.start();
                       press(window, QStringLiteral("BitBtn1"));
                       QVERIFY(window->isVisible());
                       trouble.end();
                       press(window, QStringLiteral("BitBtn1"));
                       QVERIFY(!window->isVisible());
                   })
            << unchanged;

        // The buttons of the top bar and of the resource group.
        QTest::newRow("Opret / ret aftale") << Failure::Locked
                                            << appointmentDialog(
                                                   [](RunningProgram &program) {
                                                       program.grid().selectCells(1, 4, 6);
                                                       program.click(QStringLiteral("bOpretRet"));
                                                   },
                                                   QStringLiteral("Button1"))
                                            << QStringList { "A", "Ny" };
        QTest::newRow("Slet") << Failure::NoSchedules << Drive([](RunningProgram &program, Trouble &trouble) {
            // The appointment is selected before the trouble starts, so only the delete meets the
            // failure.
            program.grid().selectItem(program.rows().first().key);
            trouble.start();
            program.click(QStringLiteral("Button1"));
        }) << unchanged;
        QTest::newRow("O&pdater") << Failure::Locked << clickAfterTrouble(QStringLiteral("bMultiUser"))
                                  << unchanged;
        QTest::newRow("Frem") << Failure::Locked << clickAfterTrouble(QStringLiteral("bMekFrem"))
                              << unchanged;
        QTest::newRow("Tilbage") << Failure::NoRes << Drive([](RunningProgram &program, Trouble &trouble) {
            // One forward step without trouble first, so the back button has a step to undo when
            // the failure hits.
            program.click(QStringLiteral("bMekFrem"));
            trouble.start();
            program.click(QStringLiteral("bMekTilbage"));
        }) << unchanged;
        QTest::newRow("picking a resource")
            << Failure::Locked << Drive([](RunningProgram &program, Trouble &trouble) {
                   trouble.start();
                   // A Down key on the resource combo box changes the picked resource while the
                   // database fails.
                   QTest::keyClick(program.control<QComboBox>(QStringLiteral("DbMekLookUp")), Qt::Key_Down);
               })
            << unchanged;

        // The grid.
        QTest::newRow("the grid's previous day") << Failure::Locked << headingButton(false) << unchanged;
        QTest::newRow("the grid's next day") << Failure::NoSchedules << headingButton(true) << unchanged;
        QTest::newRow("right click on a cell")
            << Failure::Locked
            << appointmentDialog(
                   [](RunningProgram &program) {
                       PlannerGrid &grid = program.grid();
                       // A right click on a cell opens the appointment dialog that the helper
                       // answers.
                       QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cellRect(2, 6).center());
                   },
                   QStringLiteral("Button2"))
            << unchanged;
        QTest::newRow("right click on a block")
            << Failure::NoSchedules
            << appointmentDialog(
                   [](RunningProgram &program) {
                       PlannerGrid &grid = program.grid();
                       const QString key = program.rows().first().key;
                       // A right click on the block of "A" opens its dialog; with Button2 as the
                       // last press the stored heading stays "A".
                       QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.itemRect(key).center());
                   },
                   QStringLiteral("Button2"))
            << unchanged;

        // The calendars.
        QTest::newRow("Calender1") << Failure::Locked << pickDay(1, 20) << unchanged;
        QTest::newRow("Calender2") << Failure::NoSchedules << pickDay(2, 15) << unchanged;
        QTest::newRow("Calender3") << Failure::Locked << pickDay(3, 1) << unchanged;
    }
    void everyCommandReportsTheErrorAndTheProgramGoesOn()
    {
        QFETCH(Failure, failure);
        QFETCH(Drive, drive);
        QFETCH(QStringList, stored);

        // GIVEN three resources and an appointment shown on Monday
        MessageRecorder recorder;
        // Three resources, started with MultiUser=1 in the Diverse section.
        RunningProgram program(3, "[Diverse]\nMultiUser=1\n");
        QVERIFY(program.started());
        program.addAppointment(QDateTime(RunningProgram::today, QTime(10, 0)),
            QDateTime(RunningProgram::today, QTime(11, 0)), 0, QStringLiteral("A"));
        // Rereads the grid so the added appointment shows before any command runs.
        program.window().rereadGrid();
        // shownBlocks lists heading@resource, here "A" on resource 0.
        QCOMPARE(program.shownBlocks(), QStringList { "A@0" });

        // WHEN the command meets the failing database
        Trouble trouble(program, failure);
        drive(program, trouble);
        // Ends the trouble for drives that left it on; end() does nothing when it is already off.
        trouble.end();

        // THEN the database's own text showed once in the error box
        QCOMPARE(recorder.texts(), QStringList { trouble.errorText() });
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);

        // AND the program goes on: the next command works and nothing was lost
        recorder.clear();
        QVERIFY(program.window().isVisible());
        program.click(QStringLiteral("bMultiUser"));
        // The follow-up command must show no message; on failure the texts shown are printed
        // joined by "|".
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
        QStringList headings = subjects(program.rows());
        // Sorted so the comparison does not depend on row order; the expected lists are already in
        // sorted order.
        headings.sort();
        QCOMPARE(headings, stored);
    }
};

QTEST_MAIN(TestCommandFailures)
#include "tst_commandfailures.moc"
