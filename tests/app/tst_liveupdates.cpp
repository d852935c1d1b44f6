// Two copies of the program on one database, as two workstations in shared use: what one
// saves shows in the other by itself, within a second, without losing the user's place.
#include "app/liverefresh.h"
#include "app/mainwindow.h"
#include "app/viewcommands.h"
#include "data/appointmentstore.h"
#include "data/changewatcher.h"
#include "data/connection.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "platform/guid.h"
#include "platform/wallclock.h"
#include "runningprogram.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"
#include "testsupport/testrows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDate monday(2024, 1, 15);

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    // Turns a day offset from the fixed monday and a clock time into a wall-clock timestamp; for
    // example, at(1, 15) is 15:00 on the following day.
    return wallClock(monday.addDays(dayOffset), QTime(hour, minute));
}

// Two workstations: two main windows, each with its own connection, on one database and one
// Mirvo.ini.
class TwoDesks
{
public:
    // Writes one Mirvo.ini into the test database's folder before either window exists, so both
    // desks start from the same settings, then builds, opens and shows desk a and then desk b.
    explicit TwoDesks(const QByteArray &diverse)
    {
        QByteArray ini = "[Diverse]\n" + diverse;
        // On PostgreSQL the desks also need the server's connection string, given in a [DB]
        // section after the [Diverse] lines.
        if (m_db.isPostgres())
            ini += "[DB]\nServer=" + m_db.conninfo().toUtf8() + "\n";
        writeFile(QDir(m_db.folder()).filePath(QStringLiteral("Mirvo.ini")), ini);
        for (auto *desk : { &a, &b }) {
            *desk = std::make_unique<MainWindow>(testEnvironment(m_db.folder(), monday));
            // The && keeps an earlier failure. Once m_started is false, openDatabase is skipped
            // for the later desk and the constructor returns, so started() reports the failure.
            m_started = m_started && (*desk)->openDatabase();
            if (!m_started)
                return;
            (*desk)->createWindows();
            (*desk)->resize(900, 420); // small enough that the grid scrolls
            (*desk)->show();
            // This replaces m_started, so a window that is never exposed fails the whole setup.
            m_started = QTest::qWaitForWindowExposed(desk->get());
        }
    }
    // The windows are reset here, b first, because member destruction alone would run in reverse
    // declaration order and destroy m_db before a and b. That would take the database away while
    // the windows still use it.
    ~TwoDesks()
    {
        b.reset();
        a.reset();
    }

    bool started() const { return m_started; }

    // The way a user saves: cells picked in the grid, the dialog answered with a heading, OK.
    static void book(MainWindow &desk, int column, int row, const QString &heading)
    {
        // Picks three rows in one column, from row to row + 2; with row 4 that is rows 4 to 6.
        desk.grid()->selectCells(column, row, row + 2);
        // The last lambda clicks bOpretRet, which brings up frmAftaleTekst. The middle lambda then
        // fills AftaleOverskrift and clicks Button1, so the save goes through the same path a
        // user's click does.
        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
                edit->setText(heading);
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { desk.findChild<QPushButton *>(QStringLiteral("bOpretRet"))->click(); });
    }

    // Written by the other desk's connection behind this one's back.
    static QString addRow(MainWindow &writer, const QDateTime &start, const QString &subject)
    {
        // A one-hour row with a fresh key is inserted straight through the writer's connection and
        // not through its grid. The other desk can therefore only learn of it through its live
        // refresh.
        Appointment row;
        row.key = newGuid();
        row.start = start;
        row.end = start.addSecs(3600);
        row.heading = subject;
        AppointmentStore(writer.connection().database()).insert(row);
        // The key is returned so that a test can select this very appointment later.
        return row.key;
    }

    // Sorting makes the comparison independent of the order in which the grid holds its items.
    static QStringList shown(MainWindow &desk)
    {
        QStringList captions;
        for (const AppointmentItem &item : desk.grid()->model().items())
            captions.append(item.heading);
        captions.sort();
        return captions;
    }

    // The recorder is declared first, so it is destroyed last and still catches messages raised
    // while the windows close.
    MessageRecorder messages;
    std::unique_ptr<MainWindow> a;
    std::unique_ptr<MainWindow> b;

private:
    TestDatabase m_db { false, monday };
    bool m_started = true;
};

} // namespace

class TestLiveUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void aSaveInOneDeskShowsInTheOtherWithinASecond()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        // Only desk b is checked, because b is the one that has to notice a's save.
        QVERIFY(desks.b->liveRefresh()->isRunning());

        TwoDesks::book(*desks.a, 0, 4, QStringLiteral("Fra A"));
        // The clock starts once book has returned. The elapsed time is only logged, and the
        // one-second limit is enforced by the timeout below.
        QElapsedTimer clock;
        clock.start();
        // Desk a saved the row itself, so it must show it at once, without retrying.
        QCOMPARE(TwoDesks::shown(*desks.a), QStringList { "Fra A" });
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Fra A" }, 1000);
        qInfo("shown in the other desk after %lld ms", clock.elapsed());

        // Both desks book at once, one slot each: nothing is lost, both see both.
        TwoDesks::book(*desks.b, 1, 4, QStringLiteral("Fra B"));
        // Columns 1 and 2 keep the two new bookings apart from each other and from the first
        // booking in column 0.
        TwoDesks::book(*desks.a, 2, 4, QStringLiteral("Igen fra A"));
        const QStringList all { "Fra A", "Fra B", "Igen fra A" };
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.a), all, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), all, 1000);
        // No desk may have raised any message during these saves.
        QCOMPARE(desks.messages.texts(), QStringList());
    }

    void nothingChangedReadsNothing()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        // itemsRead on b's feed counts actual reads. Waiting five refresh intervals with no change
        // must leave the count at zero, which shows that a look on its own does not reread.
        QSignalSpy reads(desks.b->feed(), &DayScheduleFeed::itemsRead);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        QCOMPARE(reads.count(), 0);
        // A change of the other desk's own is read once, not at every look.
        TwoDesks::addRow(*desks.a, at(0, 9), QStringLiteral("Een"));
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Een" }, 1000);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        // Exactly one read, and not one per interval after the change.
        QCOMPARE(reads.count(), 1);
    }

    void theUsersPlaceIsKept()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        const QString key = TwoDesks::addRow(*desks.a, at(1, 15), QStringLiteral("Valgt"));
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Valgt" }, 1000);

        // GIVEN desk B scrolled down with an appointment selected
        PlannerGrid *grid = desks.b->grid();
        // The setup relies on the 900x420 window being small enough for the grid to scroll.
        QVERIFY(grid->verticalScrollBar()->maximum() > 0);
        QVERIFY(grid->selectItem(key));
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
        const int scrolled = grid->verticalScrollBar()->value();
        // Both the scroll value and the cell selection are taken before the other desk writes, so
        // they can be compared after the reread.
        const CellSelection cells = grid->model().cellSelection();

        // WHEN desk A books elsewhere
        TwoDesks::addRow(*desks.a, at(3, 10), QStringLiteral("Ny"));
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), (QStringList { "Ny", "Valgt" }), 1000);

        // THEN B keeps its selection and scroll position
        QVERIFY(grid->model().selectedItem());
        QCOMPARE(grid->model().selectedItem()->key, key);
        QCOMPARE(grid->model().cellSelection(), cells);
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);

        // AND a cell picked with the mouse (no appointment) stays too
        grid->verticalScrollBar()->setValue(0);
        // Clicking an empty cell replaces the item selection with a bare cell selection, which is
        // why no item is selected afterwards.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(4, 2).center());
        const CellSelection picked = grid->model().cellSelection();
        TwoDesks::addRow(*desks.a, at(2, 10), QStringLiteral("Tredje"));
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b).size(), 3, 1000);
        QCOMPARE(grid->model().cellSelection(), picked);
        QVERIFY(!grid->model().selectedItem());
    }

    void waitsForADialogToClose()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        // The "-" sentinel makes the comparison fail if the dialog handler never ran.
        QStringList whileOpen { "-" };
        const bool opened = answerDialog(
            QStringLiteral("frmAbout"),
            [&](QDialog *dialog) {
                TwoDesks::addRow(*desks.a, at(0, 11), QStringLiteral("Imens"));
                // Four intervals give the refresh ample chances to reread. With the About dialog
                // open, b must still show nothing.
                QTest::qWait(4 * LiveRefresh::intervalMs);
                whileOpen = TwoDesks::shown(*desks.b);
                dialog->accept();
            },
            [&] { desks.b->findChild<QAction *>(QStringLiteral("About1"))->trigger(); });
        QVERIFY(opened);
        QCOMPARE(whileOpen, QStringList());
        // Once the dialog is closed, the held-back change has to appear within a second.
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Imens" }, 1000);
    }

    void waitsForADragToEnd()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        PlannerGrid *grid = desks.b->grid();
        const QPoint from = grid->cellRect(1, 1).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid->viewport(), grid->cellRect(1, 2).center());
        // A press on cell (1,1) and a move to (1,2) put the grid into a drag. The row written
        // during the drag must stay hidden until release.
        QVERIFY(grid->isDragging());
        TwoDesks::addRow(*desks.a, at(0, 12), QStringLiteral("Under trækket"));
        QTest::qWait(4 * LiveRefresh::intervalMs);
        QCOMPARE(TwoDesks::shown(*desks.b), QStringList());
        QTest::mouseMove(grid->viewport(), grid->cellRect(1, 3).center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 3).center());
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Under trækket" }, 1000);
        // The selection runs from the press to the release cell, showing that the reread after
        // release did not reset it.
        QCOMPARE(grid->model().cellSelection(), (CellSelection { 1, 1, 1, 3 }));
    }

    void theResourceListFollowsAndKeepsThePick()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        auto *picker = desks.b->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"));
        // Desk b's DbMekLookUp starts with a single entry, and its current text is checked as
        // System below.
        QCOMPARE(picker->count(), 1);
        ResourceStore other(desks.a->connection().database());
        other.insertResource(QStringLiteral("Anne"));
        QTRY_COMPARE_WITH_TIMEOUT(picker->count(), 2, 1000);
        QCOMPARE(picker->currentText(), QStringLiteral("System"));
        other.renameSystemResource(QStringLiteral("Reception"));
        QTRY_COMPARE_WITH_TIMEOUT(picker->currentText(), QStringLiteral("Reception"), 1000);
        // The resource added by the other desk sits at index 1 in desk b's list.
        QCOMPARE(desks.b->resourceList()->nameAt(1), QStringLiteral("Anne"));
    }

    // A change that cannot be read shows the error box once, not five times a second; the
    // next change, once the database works again, is shown as usual.
    void aFailingDatabaseIsReportedOnceAndFollowedAfterwards()
    {
        TwoDesks desks("MultiUser=1\n");
        QVERIFY(desks.started());
        const QSqlDatabase other = desks.a->connection().database();
        // With the table renamed, desk b's reread fails. The resource insert is only there to give
        // the refresh a change to react to.
        exec(other, QStringLiteral("ALTER TABLE Schedules RENAME TO Hidden"));
        ResourceStore(other).insertResource(QStringLiteral("Anne")); // a change to notice
        QTRY_COMPARE_WITH_TIMEOUT(desks.messages.shown.size(), 1, 1000);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        // Five further intervals add no second error box, even though every look still fails.
        QCOMPARE(desks.messages.shown.size(), 1);
        QCOMPARE(desks.messages.shown.first().kind, Messages::Kind::Error);

        exec(other, QStringLiteral("ALTER TABLE Hidden RENAME TO Schedules"));
        TwoDesks::addRow(*desks.a, at(0, 9), QStringLiteral("Igen"));
        QTRY_COMPARE_WITH_TIMEOUT(TwoDesks::shown(*desks.b), QStringList { "Igen" }, 1000);
        // A successful reread after the error adds no message.
        QCOMPARE(desks.messages.shown.size(), 1);
    }

    void aLookThatKeepsFailingIsReportedOnce()
    {
        MIRVO_SQLITE_ONLY(); // on PostgreSQL the server tells; there is no look to fail
        TestDatabase db(false, monday);
        Connection connection;
        db.open(connection);
        MessageRecorder messages;
        int rereads = 0;
        // The second lambda counts rereads. None may happen, because the watched connection is
        // closed before any look succeeds.
        LiveRefresh live([] { return true; }, [&rereads] { ++rereads; });
        live.start(ChangeWatcher::forDatabase(connection.database()));
        // Closing the watched connection makes every following look fail.
        connection.database().close();
        QTRY_COMPARE_WITH_TIMEOUT(messages.shown.size(), 1, 1000);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(rereads, 0);
        live.stop();
    }

    void offUnlessSharedUseAndNotTurnedOff_data()
    {
        QTest::addColumn<QByteArray>("diverse");
        QTest::newRow("no shared use") << QByteArray("AutoRefresh=1\n");
        QTest::newRow("shared use, AutoRefresh 0") << QByteArray("MultiUser=1\nAutoRefresh=0\n");
    }
    void offUnlessSharedUseAndNotTurnedOff()
    {
        QFETCH(QByteArray, diverse);
        TwoDesks desks(diverse);
        QVERIFY(desks.started());
        QVERIFY(!desks.b->liveRefresh()->isRunning());
        TwoDesks::addRow(*desks.a, at(0, 9), QStringLiteral("Stille"));
        QTest::qWait(5 * LiveRefresh::intervalMs);
        QCOMPARE(TwoDesks::shown(*desks.b), QStringList());
        // "O&pdater" still shows it, as it always did.
        desks.b->viewCommands().rereadAppointments();
        QCOMPARE(TwoDesks::shown(*desks.b), QStringList { "Stille" });
    }
};

QTEST_MAIN(TestLiveUpdates)
#include "tst_liveupdates.moc"
