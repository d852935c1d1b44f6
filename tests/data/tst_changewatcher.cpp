#include "data/changenotices.h"
#include "data/changewatcher.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "platform/errors.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Another workstation's statement, written as any client would, not through the program.
void otherDesk(TestDatabase &db, const QString &statement)
{
    Connection other;
    db.open(other);
    exec(other.database(), statement);
}

// What one look (SQLite) or the event loop (PostgreSQL) brings within a second.
int changesSeen(ChangeWatcher &watcher, QSignalSpy &spy)
{
    for (int i = 0; i < 10; ++i) {
        watcher.check();
        QTest::qWait(100);
    }
    return int(spy.count());
}

} // namespace

class TestChangeWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void otherDesksChangesAreReportedOwnAreNot_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("ownConnection");
        QTest::addColumn<int>("changes");
        const QString booking
            = QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, MEK) "
                             "VALUES ('{K1}', '2024-01-15 09:00:00', '2024-01-15 10:00:00', 'x', 0)");
        QTest::newRow("nothing") << QString() << false << 0;
        QTest::newRow("a booking elsewhere") << booking << false << 1;
        QTest::newRow("a resource renamed elsewhere")
            << QStringLiteral("UPDATE Res SET Navn = 'Reception' WHERE MekKey = 0") << false << 1;
        QTest::newRow("an update touching no row")
            << QStringLiteral("UPDATE Schedules SET SUBJECT = 'y'") << false << 1;
        QTest::newRow("a booking of this copy's own") << booking << true << 0;
    }
    void otherDesksChangesAreReportedOwnAreNot()
    {
        QFETCH(QString, statement);
        QFETCH(bool, ownConnection);
        QFETCH(int, changes);
        TestDatabase db;
        Connection connection;
        db.open(connection);
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(connection.database());
        QSignalSpy spy(watcher.get(), &ChangeWatcher::changed);
        if (!statement.isEmpty()) {
            if (ownConnection)
                exec(connection.database(), statement);
            else
                otherDesk(db, statement);
        }
        // An engine may count a statement that changed no row as a change; re-reading then
        // costs one read. What matters: a real change is never missed, and none repeats.
        if (QTest::currentDataTag() == QByteArrayLiteral("an update touching no row"))
            QVERIFY(changesSeen(*watcher, spy) <= 1);
        else
            QCOMPARE(changesSeen(*watcher, spy), changes);
    }

    void eachChangeIsReportedOnce()
    {
        TestDatabase db;
        Connection connection;
        db.open(connection);
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(connection.database());
        QSignalSpy spy(watcher.get(), &ChangeWatcher::changed);
        ResourceStore(connection.database()).insertResource(QStringLiteral("Egen"));
        for (int n = 1; n <= 3; ++n) {
            otherDesk(db, QStringLiteral("INSERT INTO Res (MekKey, Navn) VALUES (%1, 'R')").arg(10 + n));
            QTRY_COMPARE_WITH_TIMEOUT((watcher->check(), spy.count()), n, 1000);
        }
    }

    // A look while another copy holds the file exclusively gives up at once instead of waiting
    // for the busy timeout, leaves the timeout as it was, and sees the change afterwards.
    void aLockedFileIsLookedAtAgainLater()
    {
        MIRVO_SQLITE_ONLY();
        TestDatabase db;
        Connection connection;
        db.open(connection);
        // A long wait configured on the connection makes a look that waited stand out.
        const int configured = 5000;
        QSqlQuery timeout(connection.database());
        QVERIFY(timeout.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(configured)));
        timeout.finish();
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(connection.database());
        QSignalSpy spy(watcher.get(), &ChangeWatcher::changed);

        Connection other;
        db.open(other);
        exec(other.database(), QStringLiteral("BEGIN EXCLUSIVE"));
        exec(other.database(), QStringLiteral("INSERT INTO Res (MekKey, Navn) VALUES (7, 'R')"));
        QElapsedTimer clock;
        clock.start();
        watcher->check();
        // Far below the configured wait: the look did not wait for the lock.
        QVERIFY(clock.elapsed() < configured / 2);
        QCOMPARE(spy.count(), 0);
        QVERIFY(timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next());
        QCOMPARE(timeout.value(0).toInt(), configured);
        timeout.finish();

        exec(other.database(), QStringLiteral("COMMIT"));
        watcher->check();
        QCOMPARE(spy.count(), 1);
    }

    // The triggers come with opening, once, whatever copy writes afterwards.
    void noticesAreSetUpOnceOnOpening()
    {
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)
            QSKIP("PostgreSQL only");
        TestDatabase db;
        const auto triggers = [&db] {
            Connection c;
            db.open(c);
            QSqlQuery q(c.database());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgname LIKE 'mirvo_%_changed'"));
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(triggers(), 2);
        QCOMPARE(triggers(), 2);
    }
};

QTEST_MAIN(TestChangeWatcher)
#include "tst_changewatcher.moc"
