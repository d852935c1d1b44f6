// The planner as a workstation runs it in shared use, while its database goes away: the
// server ends the session (pg_terminate_backend), restarts (-m fast), or stops and starts again
// later, on a cluster of the test's own; or a backup is renamed over the database file. The
// window keeps answering, a booking typed meanwhile is stored once, the next command works
// and the live refresh goes on; what cannot be done is said, and the grid never shows days
// it could not read as free.
#include "app/liverefresh.h"
#include "app/mainwindow.h"
#include "app/viewcommands.h"
#include "appointments/appointmentlistwindow.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/connectiontexts.h"
#include "data/schema.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"
#include "testsupport/testrows.h"
#include "testsupport/throwawaycluster.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

const QDate monday(2024, 1, 15);

// A workstation in shared use on a PostgreSQL cluster of the test's own.
class Desk
{
public:
    explicit Desk(const QByteArray &diverse = "MultiUser=1\n")
    {
        if (cluster.conninfo().isEmpty())
            return;
        try {
            Connection maker;
            maker.connectServer(cluster.conninfo());
            createDatabase(maker.database(), false, monday);
        } catch (const MirvoError &e) {
            failure = e.message();
            return;
        }
        writeFile(QDir(folder.path()).filePath(QStringLiteral("Mirvo.ini")),
            "[Diverse]\n" + diverse + "[DB]\nServer=" + cluster.conninfo().toUtf8() + "\n");
        window = std::make_unique<MainWindow>(testEnvironment(folder.path(), monday));
        if (!window->openDatabase())
            return;
        window->createWindows();
        window->resize(900, 600);
        window->show();
        started = QTest::qWaitForWindowExposed(window.get());
    }
    ~Desk() { window.reset(); }

    // Written by another workstation.
    void addFromOtherDesk(const QString &heading, int hour) const
    {
        Connection other;
        other.openServer(cluster.conninfo());
        Appointment a;
        a.start = wallClock(monday, QTime(hour, 0));
        a.end = a.start.addSecs(3600);
        a.heading = heading;
        AppointmentStore(other.database()).save(std::nullopt, a);
    }

    QStringList stored() const
    {
        Connection reader;
        reader.openServer(cluster.conninfo());
        return appointments(reader.database());
    }

    QStringList shown() const
    {
        QStringList headings;
        for (const AppointmentItem &item : window->grid()->model().items())
            headings.append(item.heading);
        headings.sort();
        return headings;
    }

    void stepDay(bool next) const
    {
        const GridGeometry g = window->grid()->geometry();
        const QRectF button = next ? g.nextButtonRect() : g.previousButtonRect();
        QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {}, button.center().toPoint());
    }

    MessageRecorder messages;
    ThrowawayCluster cluster;
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    bool started = false;
    QString failure;
};

#define MIRVO_REQUIRE_DESK(desk)                                                                             \
    do {                                                                                                     \
        if (!(desk).cluster.unavailableReason().isEmpty())                                                   \
            QSKIP(qPrintable((desk).cluster.unavailableReason()));                                           \
        QVERIFY2((desk).cluster.startError().isEmpty(), qPrintable((desk).cluster.startError()));            \
        QVERIFY2((desk).started, qPrintable((desk).failure));                                                \
    } while (false)

QDialog *shownIndicator()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("WaitIndicator") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

// Looks for the wait indicator every 20 ms: keeps its message, and presses Cancel when asked.
class IndicatorWatch
{
public:
    explicit IndicatorWatch(bool cancel)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, cancel] {
            QDialog *indicator = shownIndicator();
            if (!indicator)
                return;
            message = indicator->findChild<QLabel *>(QStringLiteral("WaitMessage"))->text();
            if (cancel)
                indicator->findChild<QPushButton *>(QStringLiteral("WaitCancel"))->click();
        });
        m_poll.start();
    }
    QString message; // empty while it never showed

private:
    QTimer m_poll;
};

// Puts `from` where `to` is, as copy tools put a backup in place.
bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void typeBooking(MainWindow &window, const QString &heading, const std::function<void()> &beforeOk)
{
    window.grid()->selectCells(0, 4, 6);
    const bool shown = answerDialog(
        QStringLiteral("frmAftaleTekst"),
        [&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"))->setText(heading);
            beforeOk();
            dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        },
        [&] { window.findChild<QPushButton *>(QStringLiteral("bOpretRet"))->click(); });
    QVERIFY(shown);
}

} // namespace

class TestLostDatabase : public QObject
{
    Q_OBJECT

private slots:
    void aBookingTypedAsTheServerWentAwayIsStoredOnce_data() { ThrowawayCluster::addFaultRows(); }
    void aBookingTypedAsTheServerWentAwayIsStoredOnce()
    {
        QFETCH(ThrowawayCluster::Fault, fault);
        Desk desk;
        MIRVO_REQUIRE_DESK(desk);
        QVERIFY(desk.window->liveRefresh()->isRunning());
        IndicatorWatch watch(false);
        std::optional<StallMeter> meter;

        // GIVEN a booking typed in the dialog; WHEN the server goes away before OK
        typeBooking(*desk.window, QStringLiteral("Skrevet"), [&] {
            desk.cluster.bringOn(fault);
            meter.emplace();
        });
        meter->finish();

        // THEN it is stored once and shown, and nothing had to be said
        QCOMPARE(desk.stored(), QStringList { "0:Skrevet" });
        QCOMPARE(desk.shown(), QStringList { "Skrevet" });
        QCOMPARE(desk.messages.texts(), QStringList());
        // AND the window kept answering, and said why it waited while the server was away
        QVERIFY2(meter->longestHeldMs() < 100, qPrintable(QString::number(meter->longestHeldMs())));
        if (fault == ThrowawayCluster::Fault::StopAndStart)
            QCOMPARE(watch.message, ConnectionTexts::text(ConnectionTexts::Reconnecting));

        // AND the next command works without a restart
        desk.stepDay(true);
        QCOMPARE(desk.window->grid()->model().view().day, monday.addDays(1));
        desk.stepDay(false);
        QCOMPARE(desk.shown(), QStringList { "Skrevet" });

        // AND the live refresh goes on
        desk.addFromOtherDesk(QStringLiteral("Fra anden"), 12);
        QTRY_COMPARE_WITH_TIMEOUT(desk.shown(), (QStringList { "Fra anden", "Skrevet" }), 2000);
        QCOMPARE(desk.messages.texts(), QStringList());
    }

    // A command that cannot read says so, and the grid keeps the bookings it showed for the
    // same days, marked, or shows none but the mark for other days: never a free day.
    void aReadThatCannotBeDoneNeverShowsAFreeDay()
    {
        Desk desk("MultiUser=1\nAutoRefresh=0\n");
        MIRVO_REQUIRE_DESK(desk);
        desk.addFromOtherDesk(QStringLiteral("Møde"), 10);
        desk.window->viewCommands().rereadAppointments();
        QCOMPARE(desk.shown(), QStringList { "Møde" });
        const QString notDone = ConnectionTexts::text(ConnectionTexts::NotDone);
        const QString notRead = ConnectionTexts::text(ConnectionTexts::NotRead);
        desk.cluster.halt();
        IndicatorWatch cancel(true);

        // WHEN "O&pdater" meets the server away and the user cancels the wait
        desk.window->findChild<QPushButton *>(QStringLiteral("bMultiUser"))->click();
        // THEN it says so, and the booking stays, under the notice
        QCOMPARE(desk.messages.texts(), QStringList { notDone });
        QCOMPARE(desk.shown(), QStringList { "Møde" });
        QCOMPARE(desk.window->grid()->model().unreadNotice(), notRead);

        // WHEN the next day is stepped to, and the wait cancelled too
        desk.messages.clear();
        desk.stepDay(true);
        // THEN no booking shows there, only the notice
        QCOMPARE(desk.messages.texts(), QStringList { notDone });
        QCOMPARE(desk.shown(), QStringList());
        QCOMPARE(desk.window->grid()->model().unreadNotice(), notRead);

        // WHEN the server is back, the next command reads and the notice goes
        desk.messages.clear();
        desk.cluster.resume();
        desk.stepDay(false);
        QCOMPARE(desk.shown(), QStringList { "Møde" });
        QCOMPARE(desk.window->grid()->model().unreadNotice(), QString());
        QCOMPARE(desk.messages.texts(), QStringList());
    }

    // Searching the list while the server is away says so once, not at every letter typed;
    // once a search is answered again, the next failure is told again.
    void aSearchWithoutTheServerTellsOnce()
    {
        Desk desk("MultiUser=1\nAutoRefresh=0\n[Extra]\nFindList=1\n");
        MIRVO_REQUIRE_DESK(desk);
        desk.addFromOtherDesk(QStringLiteral("Møde"), 10);
        auto *list = desk.window->findChild<AppointmentListWindow *>();
        QVERIFY(list);
        list->open(0, 0);
        list->show();
        auto *line = list->findChild<QLineEdit *>(QStringLiteral("eFind"));
        const auto typed = [&](char letter) {
            QTest::keyClick(line, letter);
            return QTest::qWaitFor(
                [&] { return list->model()->reading() == AppointmentListModel::Reading::Nothing; }, 20000);
        };
        IndicatorWatch cancel(true);

        // WHEN three letters are typed while the server is away
        desk.cluster.halt();
        for (const char letter : { 'm', 'x', 'y' })
            QVERIFY(typed(letter));
        // THEN the failure is told once, in the words of any command the server was away for
        const QString notDone = ConnectionTexts::text(ConnectionTexts::NotDone);
        QCOMPARE(desk.messages.texts(), QStringList { notDone });

        // WHEN the server is back, a search is answered, and the server goes away again
        desk.cluster.resume();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClick(line, Qt::Key_Backspace);
        QVERIFY(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }, 20000));
        QCOMPARE(desk.messages.texts(), QStringList { notDone });
        desk.cluster.halt();
        QVERIFY(typed('x'));
        // THEN that failure is told as well
        QCOMPARE(desk.messages.texts(), (QStringList { notDone, notDone }));
        list->hide();
    }

    // The live refresh tells once that the server is away, not at every look, and shows other
    // desks' changes again once it is back.
    void theLiveRefreshTellsOnceAndGoesOn()
    {
        Desk desk;
        MIRVO_REQUIRE_DESK(desk);
        desk.cluster.halt();
        const QString away = ConnectionTexts::text(ConnectionTexts::RefreshAway);
        QTRY_COMPARE_WITH_TIMEOUT(desk.messages.texts(), QStringList { away }, 10000);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        QCOMPARE(desk.messages.texts(), QStringList { away });

        desk.cluster.resume();
        desk.addFromOtherDesk(QStringLiteral("Igen"), 9);
        QTRY_COMPARE_WITH_TIMEOUT(desk.shown(), QStringList { "Igen" }, 3000);
        QCOMPARE(desk.messages.texts(), QStringList { away });
    }

    // A backup renamed over the database file while the program runs: the live refresh shows
    // the new file, the next save lands in it, and a file taken away is told.
    void aBackupRenamedOverTheFileIsFollowed()
    {
        MessageRecorder messages;
        RunningProgram program(1, "[Diverse]\nMultiUser=1\n");
        QVERIFY(program.started());
        const QString path = program.window().databasePath();
        program.addAppointment(wallClock(RunningProgram::today, QTime(8, 0)),
            wallClock(RunningProgram::today, QTime(9, 0)), 0, "Gammel");
        QTRY_COMPARE_WITH_TIMEOUT(program.shownBlocks(), QStringList { "Gammel@0" }, 1000);
        TestDatabase backup(TestDatabase::Engine::Sqlite);
        {
            Connection maker;
            backup.open(maker);
            Appointment a;
            a.start = wallClock(RunningProgram::today, QTime(9, 0));
            a.end = a.start.addSecs(3600);
            a.heading = QStringLiteral("Fra backup");
            AppointmentStore(maker.database()).save(std::nullopt, a);
        }

        QVERIFY(renameOver(backup.path(), path));

        QTRY_COMPARE_WITH_TIMEOUT(program.shownBlocks(), QStringList { "Fra backup@0" }, 1000);
        typeBooking(program.window(), QStringLiteral("Efter"), [] {});
        {
            Connection reader;
            reader.openSqliteFile(path);
            QCOMPARE(appointments(reader.database()), (QStringList { "0:Efter", "0:Fra backup" }));
        }
        QCOMPARE(messages.texts(), QStringList());

        QVERIFY(QFile::remove(path));
        QTRY_COMPARE_WITH_TIMEOUT(messages.texts(), QStringList { ConnectionTexts::fileGone(path) }, 1000);
        QTest::qWait(5 * LiveRefresh::intervalMs);
        QCOMPARE(messages.texts(), QStringList { ConnectionTexts::fileGone(path) });
    }
};

QTEST_MAIN(TestLostDatabase)
#include "tst_lostdatabase.moc"
