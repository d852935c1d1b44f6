#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/databasewait.h"
#include "data/resourcestore.h"
#include "platform/errors.h"
#include "platform/waitcancelled.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlError>
#include <QTest>
#include <QThread>

namespace {

// What another workstation holds while it works.
enum class Hold
{
    // The whole database: SQLite's exclusive lock, PostgreSQL's strongest lock on Schedules.
    Everything,
    // A transaction that has read: SQLite's shared lock keeps any writer from committing;
    // on PostgreSQL the rows of resource 4, locked for update.
    ReadRows,
};

// Another workstation on its own thread and connection, holding the database until released
// or for `holdMs`.
class OtherWorkstation : public QThread
{
public:
    OtherWorkstation(const TestDatabase &database, Hold hold, int holdMs)
        : m_database(database)
        , m_hold(hold)
        , m_holdMs(holdMs)
    { }
    ~OtherWorkstation() override
    {
        release();
        wait();
    }

    // Starts the thread and returns once it holds the database.
    void hold()
    {
        start();
        m_held.acquire();
    }
    void release() { m_release.release(); }

protected:
    void run() override
    {
        Connection connection;
        m_database.open(connection);
        QSqlDatabase db = connection.database();
        QSqlQuery q(db);
        const bool postgres = m_database.isPostgres();
        QStringList statements;
        if (m_hold == Hold::Everything)
            statements = postgres ? QStringList { "BEGIN", "LOCK TABLE Schedules IN ACCESS EXCLUSIVE MODE" }
                                  : QStringList { "BEGIN EXCLUSIVE" };
        else
            statements = postgres
                ? QStringList { "BEGIN", "SELECT KEYFIELD FROM Schedules WHERE MEK = 4 FOR UPDATE" }
                : QStringList { "BEGIN", "SELECT COUNT(*) FROM Res" };
        for (const QString &statement : statements) {
            if (!q.exec(statement))
                qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
            while (q.next()) { }
        }
        m_held.release();
        m_release.tryAcquire(1, m_holdMs);
        q.exec(QStringLiteral("ROLLBACK"));
    }

private:
    const TestDatabase &m_database;
    Hold m_hold;
    int m_holdMs;
    QSemaphore m_held;
    QSemaphore m_release;
};

// Resources 0 (System) to 4, each with one appointment "a<n>".
void fiveResources(QSqlDatabase db)
{
    ResourceStore store(db);
    AppointmentStore appointments(db);
    for (int n = 0; n <= 4; ++n) {
        if (n > 0)
            store.insertResource(QStringLiteral("R%1").arg(n));
        Appointment a;
        a.key = QStringLiteral("{a%1}").arg(n);
        a.heading = QStringLiteral("a%1").arg(n);
        a.start = QDateTime(QDate(2024, 1, 15), QTime(8, 0));
        a.end = QDateTime(QDate(2024, 1, 15), QTime(9, 0));
        a.resource = n;
        appointments.insert(a);
    }
}

Appointment newBooking()
{
    Appointment a;
    a.heading = QStringLiteral("Hansen");
    a.notes = QStringLiteral("Ring først\r\n");
    a.start = QDateTime(QDate(2024, 1, 16), QTime(10, 0));
    a.end = QDateTime(QDate(2024, 1, 16), QTime(11, 0));
    a.resource = 1;
    return a;
}

// Cancels every wait as soon as it shows, and counts how often that happened.
class CancellingIndicator : public DatabaseWait::Indicator
{
public:
    explicit CancellingIndicator(int &shown) { ++shown; }
    bool cancelled() const override { return true; }
};

} // namespace

class TestDatabaseWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }
    void cleanup() { DatabaseWait::removeIndicator(this); }

    void aSaveWaitsForAnotherWorkstationWithoutFreezing()
    {
        // GIVEN another workstation holding the database for two seconds
        TestDatabase database;
        Connection connection;
        database.open(connection);
        OtherWorkstation other(database, Hold::Everything, 2000);
        other.hold();

        // WHEN this one saves a booking
        QElapsedTimer took;
        took.start();
        bool sawWaiting = false;
        StallMeter stalls([&] { sawWaiting = sawWaiting || DatabaseWait::isWaiting(); });
        const QString key = AppointmentStore(connection.database()).save({}, newBooking());
        stalls.finish();

        // THEN it waited for the other and saved, and the event loop ran all the while
        QVERIFY2(took.elapsed() >= 1500, qPrintable(QString::number(took.elapsed())));
        QVERIFY(sawWaiting);
        QVERIFY(!DatabaseWait::isWaiting());
        QVERIFY2(stalls.longestHeldMs() < 100,
            qPrintable(QStringLiteral("event loop held %1 ms (longest gap %2 ms)")
                           .arg(stalls.longestHeldMs())
                           .arg(stalls.longestMs())));
        const std::optional<Appointment> saved = AppointmentStore(connection.database()).findByKey(key);
        QVERIFY(saved);
        QCOMPARE(saved->heading, QStringLiteral("Hansen"));
    }

    void aCancelledWaitWritesNothing_data()
    {
        QTest::addColumn<int>("hold");
        QTest::addColumn<bool>("deleteResource");
        // One statement on its own, met by a database held as a whole.
        QTest::newRow("booking saved while the database is held") << int(Hold::Everything) << false;
        // Four statements in one transaction: some have run when the wait begins (on SQLite the
        // commit waits for the reader, on PostgreSQL the renumbering waits for the locked rows).
        QTest::newRow("resource deleted while another workstation reads") << int(Hold::ReadRows) << true;
    }
    void aCancelledWaitWritesNothing()
    {
        QFETCH(int, hold);
        QFETCH(bool, deleteResource);
        // GIVEN resources 0..4 and another workstation holding the database
        TestDatabase database;
        Connection connection;
        database.open(connection);
        QSqlDatabase db = connection.database();
        fiveResources(db);
        const QStringList resourcesBefore = resources(db);
        const QStringList appointmentsBefore = appointments(db);
        int shown = 0;
        DatabaseWait::setIndicator(
            this, [&shown](DatabaseWait::Reason) { return std::make_unique<CancellingIndicator>(shown); });
        OtherWorkstation other(database, Hold(hold), 20000);
        other.hold();
        const auto write = [&] {
            if (deleteResource)
                ResourceStore(db).deleteResource(2);
            else
                AppointmentStore(db).save({}, newBooking());
        };

        // WHEN the user cancels the wait as the indicator shows
        QElapsedTimer took;
        took.start();
        QVERIFY_THROWS_EXCEPTION(WaitCancelled, write());

        // THEN the indicator showed once, after half a second, and nothing was written
        QCOMPARE(shown, 1);
        QVERIFY(took.elapsed() >= 500);
        other.release();
        other.wait();
        QCOMPARE(resources(db), resourcesBefore);
        QCOMPARE(appointments(db), appointmentsBefore);

        // AND the connection is free for the next command, which now goes through
        write();
        QCOMPARE(resources(db).size(), resourcesBefore.size() - (deleteResource ? 1 : 0));
        QCOMPARE(appointments(db).size(), appointmentsBefore.size() + (deleteResource ? -1 : 1));
    }

    void withoutIndicatorAWaitEndsWithTheDatabasesText()
    {
        // GIVEN a tool's wait (no indicator) with little patience
        TestDatabase database;
        Connection connection;
        database.open(connection);
        OtherWorkstation other(database, Hold::Everything, 20000);
        other.hold();
        DatabaseWait::setPatience(300);

        // WHEN it saves, THEN it fails with the engine's own text, no cancel
        QString text;
        bool cancelled = false;
        try {
            AppointmentStore(connection.database()).save({}, newBooking());
        } catch (const WaitCancelled &) {
            cancelled = true;
        } catch (const MirvoError &e) {
            text = e.message();
        }
        DatabaseWait::setPatience(-1);
        QVERIFY(!cancelled);
        QVERIFY2(text.contains(database.isPostgres() ? QStringLiteral("lock timeout")
                                                     : QStringLiteral("database is locked")),
            qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseWait)
#include "tst_databasewait.moc"
