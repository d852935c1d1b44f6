/*
 * Checks the main window's menus, top bar and first showing, and how settings files and stored
 * opening hours shape the planner grid. initTestCase builds one MainWindow over a test database,
 * and the menu, top bar, first-showing and text-field tests all share it, so initTestCase must run
 * before any of them. The settings-file and opening-hours tests instead each start their own
 * RunningProgram. That program gets a settings file and, through storingHours, opening hours
 * written to its database before it starts. They then compare the grid's rows and each weekday's
 * open rows with the expected values.
 */
#include "app/mainwindow.h"
#include "data/openinghoursrow.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The fourteen stored opening hours, Monday's from and to first: Monday as given, Tuesday to
// Friday 08:00-16:00, the weekend closed.
QStringList weekWithMonday(const QString &from, const QString &to)
{
    // Monday's pair comes first; the loop adds four more pairs, and the weekend adds two, giving
    // the fourteen entries OpeningHoursRow expects.
    QStringList hours { from, to };
    for (int day = 2; day <= 5; ++day)
        hours << QStringLiteral("08:00") << QStringLiteral("16:00");
    // Saturday and Sunday are each stored as "00:00" to "00:00", which the grid shows as closed (0
    // open rows).
    hours << QStringLiteral("00:00") << QStringLiteral("00:00") << QStringLiteral("00:00")
          << QStringLiteral("00:00");
    return hours;
}

// Stores `hours` as the opening hours before the program starts; none leaves them as made.
std::function<void(QSqlDatabase)> storingHours(const QStringList &hours)
{
    // The lambda captures the list by value, so the returned function stays usable after the
    // caller's list is gone.
    return [hours](QSqlDatabase db) {
        if (!hours.isEmpty())
            OpeningHoursRow(db).writeTimes(hours);
    };
}

} // namespace

// The window and its database outlive every test function. Any test that changes the window, such
// as showing it, leaves that change for the tests after it.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Members are destroyed in reverse order of declaration, so the window goes before the test
    // database it was opened on.
    std::unique_ptr<MainWindow> m_window;

    // Searches every descendant by object name and returns null when none matches; menuItems
    // checks for null before using the result.
    QAction *action(const QString &name) const { return m_window->findChild<QAction *>(name); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        const Environment e = testEnvironment(m_db->folder());
        m_window = std::make_unique<MainWindow>(e);
        // The database is opened before the windows are created.
        QVERIFY(m_window->openDatabase());
        m_window->createWindows();
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        // Within each checkable group exactly one row starts checked: VisMode1 among the view
        // modes, N5Dage1 among the day counts and VisRes1 among the resource counts.
        QTest::newRow("Udskriv1") << "Udskriv1"
                                  << "&Udskriv" << QKeySequence() << false << false;
        QTest::newRow("Exit1") << "Exit1"
                               << "&Quit" << QKeySequence() << false << false;
        QTest::newRow("VisMode1") << "VisMode1"
                                  << "Normal uden Ressource." << QKeySequence("Ctrl+A") << true << true;
        QTest::newRow("VisMode2") << "VisMode2"
                                  << "Flere dage pr. Ressource." << QKeySequence("Ctrl+B") << true << false;
        QTest::newRow("VisMode3") << "VisMode3"
                                  << "Flere Ressourcer pr dag." << QKeySequence("Ctrl+C") << true << false;
        QTest::newRow("N1Dag1") << "N1Dag1"
                                << "1 Dag" << QKeySequence("Ctrl+F1") << true << false;
        QTest::newRow("N4Dage1") << "N4Dage1"
                                 << "4 Dage" << QKeySequence("Ctrl+F4") << true << false;
        QTest::newRow("N5Dage1") << "N5Dage1"
                                 << "5 Dage" << QKeySequence("Ctrl+F5") << true << true;
        QTest::newRow("N7Dage1") << "N7Dage1"
                                 << "7 Dage" << QKeySequence("Ctrl+F7") << true << false;
        QTest::newRow("VisRes1") << "VisRes1"
                                 << "1 Ressource" << QKeySequence("Shift+F1") << true << true;
        QTest::newRow("VisRes5") << "VisRes5"
                                 << "5 Ressource" << QKeySequence("Shift+F5") << true << false;
        QTest::newRow("Kartotek1") << "Kartotek1"
                                   << "Ressource kartotek" << QKeySequence("Ctrl+D") << false << false;
        QTest::newRow("Aftaler1") << "Aftaler1"
                                  << "Aftaler" << QKeySequence("Ctrl+E") << false << false;
        QTest::newRow("Arbejdstider1") << "Arbejdstider1"
                                       << "Åbnings tider" << QKeySequence("Ctrl+F") << false << false;
        QTest::newRow("Indstillinger1") << "Indstillinger1"
                                        << "Indstillinger" << QKeySequence("Ctrl+G") << false << false;
        QTest::newRow("About1") << "About1"
                                << "Version" << QKeySequence() << false << false;
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QAction *a = action(name);
        // Fails with the action's name before the pointer is dereferenced by the comparisons
        // below.
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), shortcut);
        QCOMPARE(a->isCheckable(), checkable);
        QCOMPARE(a->isChecked(), checked);
    }

    void topLevelMenusInOrder()
    {
        QStringList titles;
        // The menu bar holds one action per top-level menu, in order; their texts keep the "&"
        // mnemonic markers.
        for (QAction *a : m_window->menuBar()->actions())
            titles.append(a->text());
        QCOMPARE(titles, (QStringList { "&File", "&Vis", "&Data", "Opsætning", "Info" }));
    }

    void topBarButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Positions are relative to the parent. Each button is 25 high at y 8, and each starts a
        // few pixels after the one before: 8 + 169 = 177, so the next starts at 180; 180 + 150 =
        // 330, so the last starts at 334.
        QTest::newRow("bOpretRet") << "bOpretRet" << QRect(8, 8, 169, 25);
        QTest::newRow("Button1") << "Button1" << QRect(180, 8, 150, 25);
        QTest::newRow("bMultiUser") << "bMultiUser" << QRect(334, 8, 150, 25);
    }
    void topBarButtons()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto *button = m_window->findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->geometry(), geometry);
        QVERIFY(button->font().bold());
    }

    void firstShowingAppliesTheDefaultSettings()
    {
        // Showing the shared window here leaves it shown for the test functions after this one.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Mirvo"));
        QVERIFY(!m_window->findChild<QPushButton *>("bMultiUser")->isVisible());
        QVERIFY(!m_window->findChild<QToolButton *>("SpeedButton1")->isVisible());
        // The two speed buttons are placed from the bar's right edge: with a bar 800 wide,
        // SpeedButton2 sits at 712 and SpeedButton1 at 755. The x position is checked even for the
        // hidden SpeedButton1.
        const int barWidth = m_window->findChild<QWidget *>("AdvPanel3")->width();
        QCOMPARE(m_window->findChild<QToolButton *>("SpeedButton2")->x(), barWidth - 88);
        QCOMPARE(m_window->findChild<QToolButton *>("SpeedButton1")->x(), barWidth - 45);
    }

    void firstShowingAppliesTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("hours"); // stored opening hours; empty: as made
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QList<int>>("openRows"); // Monday to Friday, 15 to 19 January 2024

        // Weekdays 08:00 to 16:00 in 30-minute rows: 8 hours × 2 = 16 open rows.
        const QList<int> builtIn { 16, 16, 16, 16, 16 };
        // Monday 10-12, Tuesday 07-20, Wednesday closed, Thursday's "8:00" unreadable (08:00),
        // Friday 12:00-23:30.
        const QStringList stored { "10:00", "12:00", "07:00", "20:00", "08:00", "08:00", "8:00", "16:00",
            "12:00", "23:30", "00:00", "00:00", "00:00", "00:00" };
        // 08:00 to 23:30 in half hours: 15.5 × 2 = 31 steps, plus the first row, gives 32 rows.
        QTest::newRow("no file") << QByteArray() << QStringList()
                                 << "08:00 to 23:30, 32 rows of 30 minutes, 24 pixels" << builtIn;
        QTest::newRow("CellHight") << QByteArray("[Diverse]\nCellHight=40\n") << QStringList()
                                   << "08:00 to 23:30, 32 rows of 30 minutes, 40 pixels" << builtIn;
        QTest::newRow("an unknown DisplayUnit without Stop: the provisional 16:00")
            << QByteArray("[Options]\nDisplayUnit=20\n") << QStringList()
            << "08:00 to 16:00, 17 rows of 30 minutes, 24 pixels" << builtIn;
        // Start and Stop count half hours: 12 → 06:00, 40 → 20:00, so (20 − 6) × 2 + 1 = 29 rows.
        QTest::newRow("an unknown DisplayUnit with Start and Stop")
            << QByteArray("[Options]\nDisplayUnit=20\n[ActiveTime]\nStart=12\nStop=40\n") << QStringList()
            << "06:00 to 20:00, 29 rows of 30 minutes, 24 pixels" << builtIn;
        // A row is open when its start time lies in [from, to). Monday 10:00–12:00 opens 10:00,
        // 10:30, 11:00 and 11:30, giving 4. Tuesday is cut to the grid's 08:00 start, giving 24.
        // Friday 12:00–23:30 gives 23, with 23:30 itself excluded.
        QTest::newRow("UseActiveTime=1: the stored hours")
            << QByteArray("[ActiveTime]\nUseActiveTime=1\n") << stored
            << "08:00 to 23:30, 32 rows of 30 minutes, 24 pixels" << QList<int> { 4, 24, 0, 16, 23 };
        QTest::newRow("UseActiveTime=0: the built-in hours")
            << QByteArray("[ActiveTime]\nUseActiveTime=0\n") << stored
            << "08:00 to 23:30, 32 rows of 30 minutes, 24 pixels" << builtIn;
        // Start and Stop stay in half hours: 16 → 08:00, 20 → 10:00. That window gives 2 × 4 + 1 =
        // 9 quarter-hour rows. Monday opens only the 10:00 row, and Friday's 12:00 start falls
        // past the window.
        QTest::newRow("the stored hours in quarter hours")
            << QByteArray("[ActiveTime]\nUseActiveTime=1\nStart=16\nStop=20\n[Options]\nDisplayUnit=15\n")
            << stored << "08:00 to 10:00, 9 rows of 15 minutes, 24 pixels" << QList<int> { 1, 9, 0, 9, 0 };
        // The window is 08:00–16:00, 17 rows. Tuesday, open until 20:00, fills all 17. Friday
        // opens 12:00 through 16:00, giving 9 rows.
        QTest::newRow("the stored hours under an unknown DisplayUnit: half hours")
            << QByteArray("[ActiveTime]\nUseActiveTime=1\n[Options]\nDisplayUnit=20\n") << stored
            << "08:00 to 16:00, 17 rows of 30 minutes, 24 pixels" << QList<int> { 4, 17, 0, 16, 9 };
    }
    void firstShowingAppliesTheSettingsFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, hours);
        QFETCH(QString, rows);
        MessageRecorder recorder;

        // The first argument is the resource count, as in the navigation tests; storingHours
        // writes the row's hours, if any, before start-up.
        RunningProgram program(1, settings, RegionalSettings::danish(), storingHours(hours));

        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        const TimeLayout &time = grid.model().timeLayout();
        // The pixel figure is the distance between the tops of two neighbouring cells, which is
        // the row height.
        const QString shown
            = QStringLiteral("%1 to %2, %3 rows of %4 minutes, %5 pixels")
                  .arg(grid.model().rowTimeText(0), grid.model().rowTimeText(time.rowCount() - 1))
                  .arg(time.rowCount())
                  .arg(time.displayUnit)
                  .arg(grid.cellRect(0, 1).top() - grid.cellRect(0, 0).top());
        QCOMPARE(shown, rows);
        // QTEST fetches the expected list from the "openRows" column by name.
        QTEST(program.openRows(), "openRows");
        // An empty recorder means no message box came up during start-up.
        QVERIFY(recorder.shown.isEmpty());
    }

    void closingTheOpeningHoursWindowShadesAtOnce_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("hours"); // stored opening hours; empty: as made
        QTest::addColumn<bool>("use"); // the box as the user leaves it
        QTest::addColumn<QString>("mondayFrom"); // typed; empty: left as it is
        QTest::addColumn<bool>("closeBox"); // closed by the close box, else by "&Luk"
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        const QList<int> builtIn { 16, 16, 16, 16, 16 };
        // With the built-in hours, ticking the box and typing Monday 10:00 leaves 10:00–16:00
        // open: 6 × 2 = 12 rows.
        QTest::newRow("ticking the box with Monday from 10:00")
            << QByteArray() << QStringList() << true << "10:00" << false << builtIn
            << QList<int> { 12, 16, 16, 16, 16 };
        // The box is already ticked but the hours are as made, which match the built-in ones.
        // Monday from 12:00 then gives 4 × 2 = 8 rows.
        QTest::newRow("Monday from 12:00, by the close box")
            << QByteArray("[ActiveTime]\nUseActiveTime=1\n") << QStringList() << true << "12:00" << true
            << builtIn << QList<int> { 8, 16, 16, 16, 16 };
        // Before: the stored Monday 10:00–12:00 gives 4 rows; clearing the box restores the
        // built-in 16.
        QTest::newRow("clearing the box: the built-in hours")
            << QByteArray("[ActiveTime]\nUseActiveTime=1\n") << weekWithMonday("10:00", "12:00") << false
            << "" << false << QList<int> { 4, 16, 16, 16, 16 } << builtIn;
    }
    void closingTheOpeningHoursWindowShadesAtOnce()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, hours);
        QFETCH(bool, use);
        QFETCH(QString, mondayFrom);
        QFETCH(bool, closeBox);
        MessageRecorder recorder;
        RunningProgram program(1, settings, RegionalSettings::danish(), storingHours(hours));
        QVERIFY(program.started());
        QTEST(program.openRows(), "before");

        // The handler works on the dialog named frmArbejdstider, which the last lambda opens by
        // clicking the Arbejdstider1 action. The result tells whether that dialog came up.
        const bool opened = answerDialog(
            QStringLiteral("frmArbejdstider"),
            [&](QDialog *window) {
                window->findChild<QCheckBox *>(QStringLiteral("cbUseOpenTimes"))->setChecked(use);
                if (!mondayFrom.isEmpty())
                    window->findChild<QComboBox *>(QStringLiteral("CbManFra"))->setEditText(mondayFrom);
                if (closeBox)
                    window->close();
                else
                    QTest::mouseClick(
                        window->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            },
            [&] { program.click(QStringLiteral("Arbejdstider1")); });

        QVERIFY(opened);
        // It is read straight after the dialog closes, with no further step, so the grid must
        // already be shaded when the window closes.
        QTEST(program.openRows(), "after");
        QVERIFY(recorder.shown.isEmpty());
    }

    void noFieldCutsStoredText()
    {
        // Every text field of every window, the dialogs' included; a number field's edit holds
        // only its number.
        QStringList cut;
        for (QLineEdit *field : m_window->findChildren<QLineEdit *>()) {
            // The line edit inside a spin box is skipped.
            if (qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
                continue;
            // Qt's own default maxLength is 32767, so a field passes only when its limit was
            // raised to the int maximum.
            if (field->maxLength() < std::numeric_limits<int>::max())
                cut.append(field->objectName() + QLatin1Char('@') + field->window()->objectName());
        }
        // Comparing with an empty list prints every offender when the test fails.
        QCOMPARE(cut, QStringList());
    }
};

// Creates the application and runs the private slots in declaration order. The class is declared
// in this .cpp file with Q_OBJECT, so it needs the generated moc file included.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
