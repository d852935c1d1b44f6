#include "app/viewcommands.h"
#include "app/viewdisplay.h"
#include "runningprogram.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Clicks the 20th in the first calendar's month, as the user does.
void pickTheTwentieth(RunningProgram &program)
{
    auto *view = program.control<MonthCalendar>(QStringLiteral("Calender1"))->findChild<QTableView *>();
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QLatin1String("20")) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
    }
    QFAIL("no day 20 shown");
}

void clickHeadingButton(PlannerGrid &grid, bool next)
{
    const GridGeometry g = grid.geometry();
    const QRectF button = next ? g.nextButtonRect() : g.previousButtonRect();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button.center().toPoint());
}

void pickNextResource(RunningProgram &program)
{
    auto *picker = program.control<QComboBox>(QStringLiteral("DbMekLookUp"));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
}

// The booking selected in the grid, the list opened on it, its row deleted with "&Slet", and
// the list closed.
void deleteInTheList(RunningProgram &program, const QString &key)
{
    PlannerGrid &grid = program.grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.itemRect(key).center());
    const bool opened = answerDialog(
        QStringLiteral("frmAftaler"),
        [](QDialog *list) {
            QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
            list->close();
        },
        [&] { program.click(QStringLiteral("Aftaler1")); });
    QVERIFY(opened);
    QVERIFY(program.rows().isEmpty());
}

void closeTheRegister(RunningProgram &program)
{
    const bool opened = answerDialog(
        QStringLiteral("frmRessourcer"), [](QDialog *d) { d->close(); },
        [&] { program.click(QStringLiteral("Kartotek1")); });
    QVERIFY(opened);
}

} // namespace

// Whatever changes what the grid shows, it lays out once and reads its appointments once:
// counted by the feed's reads, each of which ends in itemsRead.
class TestViewReads : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsReadBeforeTheWindowFirstShows()
    {
        // GIVEN the main window made and its database open, not yet shown
        MessageRecorder recorder;
        TestDatabase database(false, RunningProgram::today);
        MainWindow window(
            testEnvironment(database.folder(), RunningProgram::today, RegionalSettings::danish()));
        QVERIFY(window.openDatabase());
        window.createWindows();
        QSignalSpy reads(window.feed(), &DayScheduleFeed::itemsRead);
        // WHEN the view changes before it shows, nothing is read
        window.viewCommands().setDayCount(3);
        QCOMPARE(reads.size(), 0);
        // WHEN it shows, the grid reads once
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(reads.size(), 1);
        QVERIFY(recorder.shown.isEmpty());
    }

    void everyChangeOfViewReadsOnce_data()
    {
        QTest::addColumn<QStringList>("before"); // menu items and buttons clicked first
        QTest::addColumn<QString>("change");
        QTest::newRow("a day picked on a calendar") << QStringList() << "calendar";
        QTest::newRow("the heading's next day") << QStringList() << "next day";
        QTest::newRow("the heading's previous day") << QStringList() << "previous day";
        QTest::newRow("a day count") << QStringList() << "N3Dage1";
        QTest::newRow("a resource count") << QStringList() << "VisRes2";
        QTest::newRow("a view mode") << QStringList() << "VisMode3";
        QTest::newRow("the next page") << QStringList { "VisRes2" } << "bMekFrem";
        QTest::newRow("the previous page") << QStringList { "VisRes2", "bMekFrem" } << "bMekTilbage";
        QTest::newRow("a resource picked") << QStringList() << "picker";
        QTest::newRow("the appointment list closed after a delete") << QStringList() << "list";
        QTest::newRow("the register closed, the picker back on System")
            << QStringList { "picker" } << "register";
    }
    void everyChangeOfViewReadsOnce()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, change);
        // GIVEN the program on four resources, a booking of System's today
        MessageRecorder recorder;
        RunningProgram program(4);
        QVERIFY(program.started());
        const QDate today = RunningProgram::today;
        const QString key = program.addAppointment(
            QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0)), 0, "Eftersyn");
        program.window().display().reread();
        for (const QString &name : before) {
            if (name == QLatin1String("picker"))
                pickNextResource(program);
            else
                program.click(name);
        }
        QSignalSpy reads(program.window().feed(), &DayScheduleFeed::itemsRead);

        // WHEN the view changes
        if (change == QLatin1String("calendar"))
            pickTheTwentieth(program);
        else if (change == QLatin1String("next day") || change == QLatin1String("previous day"))
            clickHeadingButton(program.grid(), change == QLatin1String("next day"));
        else if (change == QLatin1String("picker"))
            pickNextResource(program);
        else if (change == QLatin1String("list"))
            deleteInTheList(program, key);
        else if (change == QLatin1String("register"))
            closeTheRegister(program);
        else
            program.click(change);

        // THEN the grid read once
        QCOMPARE(reads.size(), 1);
        QVERIFY(recorder.shown.isEmpty());
    }
};

QTEST_MAIN(TestViewReads)
#include "tst_viewreads.moc"
