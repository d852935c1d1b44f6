// Backups as a workstation meets them: the day's copy made once however many copies start, the
// database tool's backup, verify and restore on real files and a real server, and a running
// copy of the program that sees a restore as another workstation's change.
#include "data/appointmentstore.h"
#include "data/backup/backupcheck.h"
#include "data/backup/backupfolder.h"
#include "data/backup/dailybackup.h"
#include "data/changewatcher.h"
#include "data/connection.h"
#include "data/sqlerror.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/mirvodbrun.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testfiles.h"
#include "testsupport/testrows.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

const QDate monday(2024, 1, 15);

// The arguments that name the test's database to the tool.
QStringList where(const TestDatabase &db)
{
    return db.isPostgres() ? QStringList { QStringLiteral("--server"), db.conninfo() }
                           : QStringList { db.folder() };
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addBooking(QSqlDatabase db, const QString &heading)
{
    Appointment a;
    a.start = wallClock(monday, QTime(9, 0));
    a.end = a.start.addSecs(3600);
    a.heading = heading;
    AppointmentStore(db).save(std::nullopt, a);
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

// An empty database on the test cluster, dropped afterwards.
class EmptyServerDatabase
{
public:
    EmptyServerDatabase()
    {
        m_name = QStringLiteral("mirvo_empty_%1").arg(QCoreApplication::applicationPid());
        onCluster(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    }
    ~EmptyServerDatabase()
    {
        onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    QString conninfo() const
    {
        return qEnvironmentVariable("MIRVO_TEST_PG") + QStringLiteral(" dbname=") + m_name;
    }

private:
    static void onCluster(const QString &statement)
    {
        Connection admin;
        admin.connectServer(qEnvironmentVariable("MIRVO_TEST_PG"));
        QSqlQuery q(admin.database());
        execOrThrow(q, statement);
    }
    QString m_name;
};

// A planner database damaged in the middle: every page after the first overwritten.
void damage(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    QVERIFY(file.size() > 2 * pageSize);
    file.seek(pageSize);
    file.write(QByteArray(int(file.size() - pageSize), '\x5a'));
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void restoreIsSeenByARunningCopy()
    {
        // GIVEN a running copy of the program watching for other workstations' changes
        TestDatabase db(true, monday);
        Connection running;
        db.open(running);
        const QStringList before = appointments(running.database());
        std::unique_ptr<ChangeWatcher> watcher = ChangeWatcher::forDatabase(running.database());
        QSignalSpy spy(watcher.get(), &ChangeWatcher::changed);
        changesSeen(*watcher, spy);

        // AND a backup, after which another workstation adds a booking
        const QString backup = db.folder() + QStringLiteral("/planner.backup");
        const MirvoDbRun made
            = mirvoDb(QStringList { QStringLiteral("backup") } + where(db) + QStringList { backup });
        QVERIFY2(made.code == 0, qPrintable(made.err));
        Connection other;
        db.open(other);
        addBooking(other.database(), QStringLiteral("After the backup"));
        QVERIFY(changesSeen(*watcher, spy) > 0);
        spy.clear();

        // WHEN the backup is restored while the copy runs
        const MirvoDbRun restored = mirvoDb(QStringList { QStringLiteral("restore"), backup } + where(db));
        QVERIFY2(restored.code == 0, qPrintable(restored.err));

        // THEN the running copy sees a change and reads what the backup held
        QVERIFY(changesSeen(*watcher, spy) > 0);
        QCOMPARE(appointments(running.database()), before);
    }

    void aServerBackupRestoresIntoAnEmptyDatabase()
    {
        if (!TestDatabase(false).isPostgres())
            QSKIP("PostgreSQL only");
        TestDatabase db(true, monday);
        const QString backup = db.folder() + QStringLiteral("/planner.backup");
        QCOMPARE(mirvoDb({ "backup", "--server", db.conninfo(), backup }).code, 0);
        const MirvoDbRun verified = mirvoDb({ "verify", backup });
        QVERIFY2(verified.code == 0, qPrintable(verified.err));
        QVERIFY2(
            verified.out.contains(QStringLiteral("is a sound PostgreSQL backup")), qPrintable(verified.out));

        EmptyServerDatabase empty;
        const MirvoDbRun restored = mirvoDb({ "restore", backup, "--server", empty.conninfo() });
        QVERIFY2(restored.code == 0, qPrintable(restored.err));

        Connection original;
        db.open(original);
        Connection copy;
        copy.openServer(empty.conninfo());
        QCOMPARE(appointments(copy.database()), appointments(original.database()));
        QCOMPARE(resources(copy.database()), resources(original.database()));
        QVERIFY(!appointments(copy.database()).isEmpty());
    }

    void theDaysCopyIsMadeOnceByWhicheverCopyComesFirst()
    {
        MIRVO_SQLITE_ONLY();
        TestDatabase db(true, monday);
        const QString folder = db.folder() + QStringLiteral("/Backup");
        QDir().mkpath(folder);
        // Copies of the two weeks before, a claim a copy of the program left on an earlier day, and
        // a file of the user's own.
        for (QDate d(2024, 1, 2); d < monday; d = d.addDays(1))
            writeFile(QDir(folder).filePath(BackupFolder::fileName(d)), "old copy");
        writeFile(QDir(folder).filePath(BackupFolder::claimName(QDate(2024, 1, 10))), "");
        writeFile(QDir(folder).filePath(QStringLiteral("notes.txt")), "mine");

        // WHEN two copies of the program start at once
        DailyBackupResult first;
        DailyBackupResult second;
        std::unique_ptr<QThread> a(
            QThread::create([&] { first = makeDailyBackup(db.path(), folder, monday); }));
        std::unique_ptr<QThread> b(
            QThread::create([&] { second = makeDailyBackup(db.path(), folder, monday); }));
        a->start();
        b->start();
        a->wait();
        b->wait();

        // THEN one makes the copy and the other sees it made
        using Outcome = DailyBackupResult::Outcome;
        QList<Outcome> outcomes { first.outcome, second.outcome };
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<Outcome> { Outcome::Made, Outcome::AlreadyThere }));
        QVERIFY(checkSqliteBackup(QDir(folder).filePath(BackupFolder::fileName(monday))).sound);
        // AND a third start that day leaves it alone
        QCOMPARE(makeDailyBackup(db.path(), folder, monday).outcome, Outcome::AlreadyThere);

        // AND the folder keeps what the retention rule keeps, the earlier claim gone, the user's file
        // left alone
        QStringList expected { QStringLiteral("notes.txt") };
        for (const QDate &d : { QDate(2024, 1, 2), QDate(2024, 1, 8), QDate(2024, 1, 9), QDate(2024, 1, 10),
                 QDate(2024, 1, 11), QDate(2024, 1, 12), QDate(2024, 1, 13), QDate(2024, 1, 14), monday })
            expected.append(BackupFolder::fileName(d));
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    }

    void damagedOrForeignBackupsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("garbage") << "the file is not an SQLite database";
        QTest::newRow("empty file") << QByteArray("empty") << "the file is empty";
        QTest::newRow("SQLite without the planner's tables") << QByteArray(
            "foreign") << "the file is an SQLite database without the planner's table Schedules";
        QTest::newRow("damaged SQLite") << QByteArray("damaged") << "the file fails the integrity check: ";
    }
    void damagedOrForeignBackupsAreRefused()
    {
        MIRVO_SQLITE_ONLY();
        QFETCH(QByteArray, kind);
        QFETCH(QString, reason);
        TestDatabase db(true, monday);
        const QString bad = db.folder() + QStringLiteral("/bad.backup");
        if (kind == "garbage") {
            writeFile(bad, QByteArray(20000, '\x07'));
        } else if (kind == "empty") {
            writeFile(bad, QByteArray());
        } else if (kind == "foreign") {
            QSqlDatabase other
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(bad);
            QVERIFY(other.open());
            exec(other, QStringLiteral("CREATE TABLE Kunder (id INTEGER, navn TEXT)"));
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            // A planner database large enough to have pages to damage.
            QVERIFY(QFile::copy(db.path(), bad));
            {
                Connection filler;
                filler.openSqliteFile(bad);
                for (int i = 0; i < 200; ++i)
                    addBooking(filler.database(), QStringLiteral("Filler %1 ").arg(i).repeated(20));
            }
            damage(bad);
        }
        const QByteArray live = contents(db.path());

        const MirvoDbRun verified = mirvoDb({ "verify", bad });
        QCOMPARE(verified.code, 1);
        QVERIFY2(verified.err.contains(reason), qPrintable(verified.err));

        const MirvoDbRun restored = mirvoDb({ "restore", bad, db.folder() });
        QCOMPARE(restored.code, 1);
        QVERIFY2(restored.err.contains(QStringLiteral("is refused: ") + reason), qPrintable(restored.err));
        QVERIFY(contents(db.path()) == live);
    }

    void aLiveFileOverwrittenWithGarbageIsRestored()
    {
        MIRVO_SQLITE_ONLY();
        TestDatabase db(true, monday);
        QStringList bookings;
        QStringList resourceRows;
        {
            Connection c;
            db.open(c);
            bookings = appointments(c.database());
            resourceRows = resources(c.database());
        }
        const QString backup = db.folder() + QStringLiteral("/planner.backup");
        QCOMPARE(mirvoDb({ "backup", db.folder(), backup }).code, 0);
        const MirvoDbRun verified = mirvoDb({ "verify", backup });
        QCOMPARE(verified.code, 0);
        QVERIFY2(verified.out.contains(QStringLiteral("integrity check ok, %1 resources, %2 appointments")
                                           .arg(resourceRows.size())
                                           .arg(bookings.size())),
            qPrintable(verified.out));

        // WHEN the live file is overwritten with garbage
        writeFile(db.path(), QByteArray(int(QFileInfo(db.path()).size()), '\x13'));
        QVERIFY(mirvoDb({ "check", db.path() }).code != 0);

        // THEN the restore brings back everything the backup held
        const MirvoDbRun restored = mirvoDb({ "restore", backup, db.folder() });
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
        Connection c;
        db.open(c);
        QCOMPARE(appointments(c.database()), bookings);
        QCOMPARE(resources(c.database()), resourceRows);
    }

    void aBackupNeverOverwritesAFile()
    {
        TestDatabase db(false, monday);
        const QString target = db.folder() + QStringLiteral("/taken");
        writeFile(target, "the user's own file");
        const MirvoDbRun run
            = mirvoDb(QStringList { QStringLiteral("backup") } + where(db) + QStringList { target });
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("exists already")), qPrintable(run.err));
        QCOMPARE(contents(target), QByteArray("the user's own file"));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
