// The database goes away under an open connection: the server ends the session (an
// administrator's pg_terminate_backend, a restart, a stop and a later start), or a backup is
// renamed over the open file. The next statement reaches the database again and goes on; what
// was to be stored is stored once, and the watcher of other copies' changes goes on.
#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/changewatcher.h"
#include "data/connection.h"
#include "data/connectiontexts.h"
#include "data/databasewait.h"
#include "data/schedulerange.h"
#include "data/schema.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"
#include "testsupport/throwawaycluster.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

const QDate monday(2024, 1, 15);

Appointment booking(const QString &heading, int hour)
{
    Appointment a;
    a.start = wallClock(monday, QTime(hour, 0));
    a.end = a.start.addSecs(3600);
    a.heading = heading;
    return a;
}

QStringList headingsRead(QSqlDatabase db)
{
    QStringList headings;
    for (const Appointment &row : readScheduleRange(
             db, 0, 0, wallClock(monday, QTime(0, 0)), wallClock(monday.addDays(1), QTime(0, 0))))
        headings.append(row.heading);
    headings.sort();
    return headings;
}

// A program's database on a cluster of the test's own, which the test may stop or restart.
struct ServerFixture
{
    ServerFixture()
    {
        if (cluster.conninfo().isEmpty())
            return;
        Connection maker;
        maker.connectServer(cluster.conninfo());
        createDatabase(maker.database(), false, monday);
        program.openServer(cluster.conninfo());
    }

    // Each appointment as "resource:subject", read through a connection of its own.
    QStringList stored() const
    {
        Connection reader;
        reader.openServer(cluster.conninfo());
        return appointments(reader.database());
    }

    ThrowawayCluster cluster;
    Connection program;
};

#define MIRVO_REQUIRE_OWN_CLUSTER(fixture)                                                                   \
    do {                                                                                                     \
        if (!(fixture).cluster.unavailableReason().isEmpty())                                                \
            QSKIP(qPrintable((fixture).cluster.unavailableReason()));                                        \
        QVERIFY2((fixture).cluster.startError().isEmpty(), qPrintable((fixture).cluster.startError()));      \
    } while (false)

#define MIRVO_POSTGRES_ONLY()                                                                                \
    do {                                                                                                     \
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)                                        \
            QSKIP("PostgreSQL only");                                                                        \
    } while (false)

// Puts `from` where `to` is, as copy tools put a backup in place: a rename over it.
bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

class TestReconnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void cleanup() { DatabaseWait::setPatience(-1); }

    void aServerThatWentAwayIsReachedAgain_data() { ThrowawayCluster::addFaultRows(); }
    void aServerThatWentAwayIsReachedAgain()
    {
        QFETCH(ThrowawayCluster::Fault, fault);
        MIRVO_POSTGRES_ONLY();
        ServerFixture f;
        MIRVO_REQUIRE_OWN_CLUSTER(f);
        AppointmentStore store(f.program.database());
        const QString editedKey = store.save(std::nullopt, booking(QStringLiteral("Før"), 8));
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(f.program.database());
        QSignalSpy changed(watcher.get(), &ChangeWatcher::changed);

        // WHEN the server goes away under the open connection
        f.cluster.bringOn(fault);

        // THEN the next read shows what is stored
        QCOMPARE(headingsRead(f.program.database()), QStringList { "Før" });
        // AND a new booking is stored once
        store.save(std::nullopt, booking(QStringLiteral("Ny"), 10));
        // AND an edit checked against the row read is written
        Appointment read = *store.findByKey(editedKey);
        Appointment edited = read;
        edited.heading = QStringLiteral("Rettet");
        QVERIFY(
            AppointmentConflicts(f.program.database()).save(read, edited, [](StoredRow) -> ConflictChoice {
                throw MirvoError("asked");
            }));
        QCOMPARE(f.stored(), (QStringList { "0:Ny", "0:Rettet" }));

        // AND the watcher listens on the new session: another copy's change is reported
        watcher->check();
        changed.clear();
        Connection other;
        other.openServer(f.cluster.conninfo());
        AppointmentStore(other.database()).save(std::nullopt, booking(QStringLiteral("Fra anden"), 12));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 2000);
    }

    // Without anyone to wait for it, a server that stays away fails the statement with a plain
    // text; once it is back, the next statement works.
    void aServerAwayForTooLongIsToldPlainly()
    {
        MIRVO_POSTGRES_ONLY();
        ServerFixture f;
        MIRVO_REQUIRE_OWN_CLUSTER(f);
        f.cluster.halt();
        DatabaseWait::setPatience(500);
        try {
            headingsRead(f.program.database());
            QFAIL("the read passed with the server away");
        } catch (const MirvoError &e) {
            QCOMPARE(e.message(), ConnectionTexts::text(ConnectionTexts::NotDone));
        }
        f.cluster.resume();
        DatabaseWait::setPatience(-1);
        QCOMPARE(headingsRead(f.program.database()), QStringList());
    }

    // A transaction whose session ends inside it, or as it commits, took no effect: it runs
    // once more on the new session, and the change is stored once. The server ends the
    // session itself, the first time only, from a trigger.
    void aTransactionCutOffIsDoneOnce_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("inside") << QStringLiteral("INITIALLY IMMEDIATE");
        QTest::newRow("at the commit") << QStringLiteral("INITIALLY DEFERRED");
    }
    void aTransactionCutOffIsDoneOnce()
    {
        QFETCH(QString, when);
        MIRVO_POSTGRES_ONLY();
        ServerFixture f;
        MIRVO_REQUIRE_OWN_CLUSTER(f);
        Connection setup;
        setup.openServer(f.cluster.conninfo());
        const QSqlDatabase other = setup.database();
        exec(other, QStringLiteral("CREATE SEQUENCE cut_once"));
        exec(other,
            QStringLiteral("CREATE FUNCTION cut_off() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF nextval('cut_once') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                           "END IF; RETURN NULL; END $$"));
        exec(other,
            QStringLiteral("CREATE CONSTRAINT TRIGGER cut_off AFTER UPDATE ON Schedules DEFERRABLE %1 "
                           "FOR EACH ROW EXECUTE FUNCTION cut_off()")
                .arg(when));
        Appointment read = booking(QStringLiteral("Læst"), 9);
        read.key = newGuid();
        AppointmentStore(other).insert(read);

        Appointment mine = read;
        mine.heading = QStringLiteral("Min");
        QVERIFY(AppointmentConflicts(f.program.database()).save(read, mine, [](StoredRow) -> ConflictChoice {
            throw MirvoError("asked");
        }));

        QCOMPARE(appointments(other), QStringList { "0:Min" });
        QSqlQuery runs(other);
        QVERIFY(runs.exec(QStringLiteral("SELECT last_value FROM cut_once")) && runs.next());
        QCOMPARE(runs.value(0).toInt(), 2);
    }

    // How the rename is met: by the watcher's look, by a read or by a write. Each goes on in the
    // file now at the path.
    void aBackupRenamedOverTheOpenFileIsOpenedInstead_data()
    {
        QTest::addColumn<QString>("firstMet");
        QTest::newRow("the live look") << QStringLiteral("look");
        QTest::newRow("a read") << QStringLiteral("read");
        QTest::newRow("a write") << QStringLiteral("write");
    }
    void aBackupRenamedOverTheOpenFileIsOpenedInstead()
    {
        QFETCH(QString, firstMet);
        MIRVO_SQLITE_ONLY();
        TestDatabase file(TestDatabase::Engine::Sqlite);
        Connection program;
        file.open(program);
        AppointmentStore(program.database()).save(std::nullopt, booking(QStringLiteral("Gammel"), 8));
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(program.database());
        QSignalSpy changed(watcher.get(), &ChangeWatcher::changed);
        TestDatabase backup(TestDatabase::Engine::Sqlite);
        {
            Connection maker;
            backup.open(maker);
            AppointmentStore(maker.database()).save(std::nullopt, booking(QStringLiteral("Fra backup"), 9));
        }

        QVERIFY(renameOver(backup.path(), file.path()));

        if (firstMet == QLatin1String("look")) {
            watcher->check();
            QCOMPARE(changed.count(), 1);
        }
        if (firstMet != QLatin1String("write"))
            QCOMPARE(headingsRead(program.database()), QStringList { "Fra backup" });
        AppointmentStore(program.database()).save(std::nullopt, booking(QStringLiteral("Efter"), 10));

        Connection reader;
        file.open(reader);
        QCOMPARE(appointments(reader.database()), (QStringList { "0:Efter", "0:Fra backup" }));
        QCOMPARE(headingsRead(program.database()), (QStringList { "Efter", "Fra backup" }));
    }

    // A file taken away is told in plain words, by a write and by the look; once a file is
    // back at the path, it is opened.
    void aFileGoneIsToldAndFollowedWhenBack()
    {
        MIRVO_SQLITE_ONLY();
        TestDatabase file(TestDatabase::Engine::Sqlite);
        Connection program;
        file.open(program);
        const std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(program.database());
        TestDatabase backup(TestDatabase::Engine::Sqlite);
        const QString gone = ConnectionTexts::fileGone(file.path());
        QVERIFY(gone.contains(file.path()));

        QVERIFY(QFile::remove(file.path()));

        try {
            AppointmentStore(program.database()).save(std::nullopt, booking(QStringLiteral("Tabt"), 8));
            QFAIL("a save passed with the file gone");
        } catch (const MirvoError &e) {
            QCOMPARE(e.message(), gone);
        }
        try {
            watcher->check();
            QFAIL("the look passed with the file gone");
        } catch (const MirvoError &e) {
            QCOMPARE(e.message(), gone);
        }

        QVERIFY(renameOver(backup.path(), file.path()));
        AppointmentStore(program.database()).save(std::nullopt, booking(QStringLiteral("Tilbage"), 8));
        QCOMPARE(headingsRead(program.database()), QStringList { "Tilbage" });
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
