/*
 * Tests that every change to the Schedules and Res tables lands in the change log with the writing
 * workstation, login, change id, command and times, whether it comes through a Transaction
 * carrying a ChangeContext or from a plain connection. Each test builds a Desk: one test database
 * with two connections to it, plus the id of the last record that existed once it was made, so
 * that only newer records are compared. Those records are compared as short lines from
 * described(). Other cases check that a rollback leaves nothing behind and that deleting a
 * resource records all its renumbering under one change id. They also check that replaying the log
 * rebuilds the stored rows, that the external tool prunes by date, that opening restores a missing
 * or older log even while another connection holds a lock, and that a login without rights to
 * change tables still works.
 */
#include "data/appointmentstore.h"
#include "data/changelog.h"
#include "data/changelogreader.h"
#include "data/changereplay.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/identity.h"
#include "platform/wallclock.h"
#include "testsupport/renumbering.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"
#include "testsupport/timezone.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Path of the separate database tool, fixed at build time by the MIRVO_DB_PATH macro and started
// as its own process in the pruning test.
const QString dbTool = QStringLiteral(MIRVO_DB_PATH);
// The one key every test appointment carries, so a second insert with it is refused (see the
// failed-transaction test) and update and remove can find the row.
const QString key = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Only the heading differs between calls, so updating the stored "theirs" row with another
// "theirs" changes nothing and yields no record.
Appointment appointment(const QString &subject)
{
    Appointment a;
    a.key = key;
    a.start = wallClock(QDate(2024, 1, 15), QTime(8, 0));
    a.end = wallClock(QDate(2024, 1, 15), QTime(9, 0));
    a.heading = subject;
    // Carriage returns, quotes, a backslash and non-ASCII letters check that the notes survive
    // being stored in a record and read back.
    a.notes = QStringLiteral("Linje 1\r\n\"citat\" \\ æøå\r\n");
    a.colour = 15780518;
    a.resource = 1;
    return a;
}

// "table operation key: before > after", the rows by subject or name ("-" for none).
QString described(const ChangeRecord &r)
{
    // Tries the appointment side first and the resource side second, falling back to "-", so an
    // appointment insert on resource 1 prints "- > mine@1".
    const auto row = [&](bool after) {
        if (const std::optional<Appointment> a = after ? r.appointmentAfter() : r.appointmentBefore())
            return QStringLiteral("%1@%2").arg(a->heading).arg(a->resource);
        if (const std::optional<RecordedResource> res = after ? r.resourceAfter() : r.resourceBefore())
            return QStringLiteral("%1@%2").arg(res->name).arg(res->number);
        return QStringLiteral("-");
    };
    // For example, an edit prints "Schedules update: theirs@1 > mine@1".
    return QStringLiteral("%1 %2: %3 > %4").arg(r.table, r.operation, row(false), row(true));
}

// The program's connection, another tool's connection to the same database, and the record as
// it stood once the database was made.
struct Desk
{
    TestDatabase db;
    Connection mine;
    Connection other;
    // Records written while the database was made (for example for the System resource) have ids
    // up to this, so they are left out of every comparison; 0 when the log was empty.
    qint64 made = 0;

    Desk()
    {
        db.open(mine);
        db.open(other);
        // Read through the other connection, which sees only committed records.
        const QList<ChangeRecord> all = ChangeLogReader::all(other.database());
        made = all.isEmpty() ? 0 : all.last().id;
    }

    QList<ChangeRecord> recordsSinceMade() const
    {
        QList<ChangeRecord> since;
        for (const ChangeRecord &r : ChangeLogReader::all(other.database())) {
            // Strictly greater, so the record whose id equals made is itself excluded.
            if (r.id > made)
                since.append(r);
        }
        return since;
    }

    QStringList describedSinceMade() const
    {
        QStringList list;
        for (const ChangeRecord &r : recordsSinceMade())
            list.append(described(r));
        return list;
    }

    // Runs outside any Transaction, so its records carry no workstation, login, change id or
    // command.
    void otherRuns(const QString &statement) { exec(other.database(), statement); }
};

// What another connection holds while the database is opened.
enum class Hold
{
    Nobody,
    // On SQLite the write lock is taken at once; on PostgreSQL a no-op UPDATE locks the rows of
    // Res.
    Writer,
    Reader,
    Exclusive,
};

// The statements that take the hold; none for a reader on PostgreSQL, which holds nothing a
// change of the tables needs.
QStringList holdStatements(Hold hold, bool postgres)
{
    switch (hold) {
    case Hold::Nobody:
        return {};
    case Hold::Writer:
        return postgres
            ? QStringList { QStringLiteral("BEGIN"), QStringLiteral("UPDATE Res SET Navn = Navn") }
            : QStringList { QStringLiteral("BEGIN IMMEDIATE") };
    case Hold::Reader:
        return postgres
            ? QStringList {}
            : QStringList { QStringLiteral("BEGIN"), QStringLiteral("SELECT COUNT(*) FROM Schedules") };
    case Hold::Exclusive:
        return postgres ? QStringList { QStringLiteral("BEGIN"),
            QStringLiteral("LOCK TABLE Schedules IN ACCESS EXCLUSIVE MODE") }
                        : QStringList { QStringLiteral("BEGIN EXCLUSIVE") };
    }
    // Reached only for a value outside the enumeration, and then takes no hold.
    return {};
}

// Which write theProgramsWritesAreRecordedWithWhoAndWhat performs inside the program's
// transaction.
enum class Write
{
    InsertAppointment,
    UpdateAppointment,
    UnchangedUpdate,
    DeleteAppointment,
    InsertResource,
    RenameSystemResource,
};

} // namespace

class TestChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        // A fixed zone makes the local times checked against the UTC times come out the same on
        // every machine.
        useTimeZone("Europe/Copenhagen");
    }

    void theProgramsWritesAreRecordedWithWhoAndWhat_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QStringList>("recorded");
        // Each row lists the described lines expected since made; an empty list means no record at
        // all.
        QTest::newRow("a new appointment")
            << Write::InsertAppointment << QStringList { "Schedules insert: - > mine@1" };
        QTest::newRow("an edit") << Write::UpdateAppointment
                                 << QStringList { "Schedules update: theirs@1 > mine@1" };
        QTest::newRow("an update that changes nothing is no change")
            << Write::UnchangedUpdate << QStringList {};
        QTest::newRow("a deletion") << Write::DeleteAppointment
                                    << QStringList { "Schedules delete: theirs@1 > -" };
        QTest::newRow("a new resource") << Write::InsertResource << QStringList { "Res insert: - > Lift@1" };
        // The System resource is number 0 and has id 1, which is the row the plain UPDATE targets.
        QTest::newRow("the System resource renamed")
            << Write::RenameSystemResource << QStringList { "Res update: System@0 > Butik@0" };
    }

    void theProgramsWritesAreRecordedWithWhoAndWhat()
    {
        QFETCH(Write, write);
        QFETCH(QStringList, recorded);
        Desk desk;
        QSqlDatabase db = desk.mine.database();
        // These writes need a stored "theirs" appointment first; it is inserted outside the
        // context, and made moves past its record so only the program's write is compared.
        if (write != Write::InsertAppointment && write != Write::InsertResource
            && write != Write::RenameSystemResource) {
            AppointmentStore(desk.other.database()).insert(appointment(QStringLiteral("theirs")));
            desk.made = ChangeLogReader::all(db).last().id;
        }

        const ChangeContext context = ChangeContext::of(ChangeCommands::edit);
        // Each bound is widened by a second so that timestamps rounded by the engine still fall
        // inside.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // Everything written before commit() is recorded with this context, including the raw SQL
        // of the rename case, which goes through no store.
        Transaction transaction(db, context);
        AppointmentStore store(db);
        switch (write) {
        case Write::InsertAppointment:
            store.insert(appointment(QStringLiteral("mine")));
            break;
        case Write::UpdateAppointment:
            store.update(key, appointment(QStringLiteral("mine")));
            break;
        case Write::UnchangedUpdate:
            store.update(key, appointment(QStringLiteral("theirs")));
            break;
        case Write::DeleteAppointment:
            store.remove(key);
            break;
        case Write::InsertResource:
            ResourceStore(db).insertResourceAs(1, QStringLiteral("Lift"));
            break;
        case Write::RenameSystemResource: {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE Res SET Navn = 'Butik' WHERE id = 1")));
            break;
        }
        }
        // Committed before reading, because the records are read through the other connection.
        transaction.commit();
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        QCOMPARE(desk.describedSinceMade(), recorded);
        for (const ChangeRecord &r : desk.recordsSinceMade()) {
            QCOMPARE(r.workstation, workstationName());
            QCOMPARE(r.user, loginName());
            QCOMPARE(r.changeId, context.changeId);
            QCOMPARE(r.command, QStringLiteral("edit"));
            // Only appointment records are checked against the test key; resource records are
            // exempt.
            QVERIFY(r.rowKey == key || r.isResource());
            QVERIFY2(r.utcTime >= before && r.utcTime <= after, qPrintable(r.utcTime.toString()));
            // The wall clock of this workstation, whichever clock the engine reads.
            const QDateTime local = r.utcTime.toLocalTime();
            // The local time must equal this workstation's wall clock at the recorded UTC instant,
            // whichever clock the engine itself reads.
            QCOMPARE(r.localTime, wallClock(local.date(), local.time()));
        }
        if (write == Write::UpdateAppointment)
            QCOMPARE(desk.recordsSinceMade().first().appointmentAfter()->notes, appointment({}).notes);
    }

    // Older copies of the program and other tools write without the program's context, also on
    // the connection the program used a moment before.
    void aWriteFromOutsideIsRecordedWithWhoUnknown()
    {
        Desk desk;
        // The committed transaction is followed by a plain statement on the same connection, which
        // must not inherit the context just used.
        Transaction transaction(desk.mine.database(), ChangeContext::of(ChangeCommands::create));
        AppointmentStore(desk.mine.database()).insert(appointment(QStringLiteral("mine")));
        transaction.commit();
        exec(desk.mine.database(), QStringLiteral("UPDATE Schedules SET SUBJECT = 'plain' WHERE MEK = 1"));
        desk.otherRuns(QStringLiteral("DELETE FROM Schedules WHERE MEK = 1"));

        const QList<ChangeRecord> records = desk.recordsSinceMade();
        QCOMPARE(desk.describedSinceMade(),
            QStringList({ "Schedules insert: - > mine@1", "Schedules update: mine@1 > plain@1",
                "Schedules delete: plain@1 > -" }));
        // Only the first record, written inside the Transaction, carries the workstation; the two
        // after it carry no context.
        QCOMPARE(records.at(0).workstation, workstationName());
        for (const ChangeRecord &r : records.mid(1)) {
            QVERIFY(r.workstation.isEmpty());
            QVERIFY(r.user.isEmpty());
            QVERIFY(r.changeId.isEmpty());
            QVERIFY(r.command.isEmpty());
            // The local time is still filled in without a context.
            QVERIFY(r.localTime.isValid());
        }
    }

    // While the program's transaction is open, no other connection sees its context.
    void theContextIsSeenByNoOtherConnection()
    {
        Desk desk;
        Transaction transaction(desk.mine.database(), ChangeContext::of(ChangeCommands::create));
        AppointmentStore(desk.mine.database()).insert(appointment(QStringLiteral("mine")));
        QSqlQuery q(desk.other.database());
        // On PostgreSQL the context lives in settings named with a prefix; on SQLite it lives in
        // the ChangeContext table, which the other connection must see as empty.
        if (desk.db.isPostgres())
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_settings WHERE name LIKE 'mirvo.%'")));
        else
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM ChangeContext")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // Ends the read so it holds nothing while the commit runs.
        q.finish();
        transaction.commit();
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM ChangeLog")) && q.next());
        // With made being the last id and one insert committed, the log must hold exactly made + 1
        // records.
        QCOMPARE(q.value(0).toLongLong(), desk.made + 1);
    }

    void aFailedTransactionLeavesNeitherChangeNorRecord_data()
    {
        QTest::addColumn<bool>("statementFails");
        QTest::newRow("rolled back before the commit") << false;
        QTest::newRow("a statement the database refuses") << true;
    }

    void aFailedTransactionLeavesNeitherChangeNorRecord()
    {
        QFETCH(bool, statementFails);
        Desk desk;
        QSqlDatabase db = desk.mine.database();
        // Without statementFails the Transaction is destroyed uncommitted; with it, the
        // duplicate-key insert throws and the destructor runs during unwinding; either way both
        // earlier writes must vanish.
        try {
            Transaction transaction(db, ChangeContext::of(ChangeCommands::create));
            AppointmentStore(db).insert(appointment(QStringLiteral("mine")));
            ResourceStore(db).insertResourceAs(1, QStringLiteral("Lift"));
            if (statementFails)
                AppointmentStore(db).insert(appointment(QStringLiteral("same key again")));
        } catch (const MirvoError &) {
            QVERIFY(statementFails);
        }
        QCOMPARE(appointments(desk.other.database()), QStringList());
        // Only the System resource the database starts with remains, shown as number:name.
        QCOMPARE(resources(desk.other.database()), QStringList({ "0:System" }));
        QCOMPARE(desk.describedSinceMade(), QStringList());
    }

    void deletingAResourceRecordsEveryRowItChangesAsOneChange()
    {
        Desk desk;
        QSqlDatabase db = desk.mine.database();
        fiveResources(db);
        // Moves made past the records the setup wrote, so only the deletion is compared.
        desk.made = ChangeLogReader::all(db).last().id;
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT id FROM Res WHERE Navn = 'R2'")) && q.next());
        const ChangeContext context = ChangeContext::of(ChangeCommands::removeResource);
        // Deleting R2 removes its row and its two appointments and moves R3 and R4, with their
        // appointments, down one number: nine records under one change id.
        QCOMPARE(ResourceStore(db, context).deleteResourceRow(q.value(0).toInt()), 2);

        QStringList recorded = desk.describedSinceMade();
        // Sorted because the order of records within one change is not part of the check.
        recorded.sort();
        QCOMPARE(recorded,
            QStringList({ "Res delete: R2@2 > -", "Res update: R3@3 > R3@2", "Res update: R4@4 > R4@3",
                "Schedules delete: a2@2 > -", "Schedules delete: b2@2 > -", "Schedules update: a3@3 > a3@2",
                "Schedules update: a4@4 > a4@3", "Schedules update: b3@3 > b3@2",
                "Schedules update: b4@4 > b4@3" }));
        for (const ChangeRecord &r : desk.recordsSinceMade()) {
            QCOMPARE(r.changeId, context.changeId);
            QCOMPARE(r.command, QStringLiteral("resource-delete"));
        }
    }

    void replayingTheRecordGivesTheStoredRows()
    {
        Desk desk;
        QSqlDatabase db = desk.mine.database();
        // Program writes and outside writes are mixed so the replay has to cover records both with
        // and without a context.
        fiveResources(db);
        QVERIFY(ResourceStore(db).deleteResourceRow(3));
        AppointmentStore(db).update(QStringLiteral("{a1}"), appointment(QStringLiteral("edited")));
        desk.otherRuns(QStringLiteral("DELETE FROM Schedules WHERE SUBJECT = 'b1'"));
        desk.otherRuns(QStringLiteral("UPDATE Res SET Navn = 'Butik' WHERE MekKey = 0"));

        const Replay replay = replayRecords(ChangeLogReader::all(db));
        // No misfits means every record's before state matched what the replay held at that point.
        QCOMPARE(replay.misfits, QStringList());
        QCOMPARE(replay.rows.appointments.size(), 7);
        QVERIFY(replay.rows == storedRows(db));

        // A record that went missing shows: the replay no longer fits.
        desk.otherRuns(QStringLiteral("DELETE FROM ChangeLog WHERE RowBefore LIKE '%b1%'"));
        const Replay broken = replayRecords(ChangeLogReader::all(db));
        QVERIFY(!(broken.rows == storedRows(db)));
    }

    void pruningRemovesTheRecordsBeforeTheDateOnly_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("left");
        // Three records are from 2020-01-01 00:00, 2020-06-30 23:59 and 2020-07-01 00:00.
        QTest::newRow("before the first") << "2020-01-01" << 0 << 3;
        QTest::newRow("up to the day before the last") << "2020-07-01" << 0 << 1;
        QTest::newRow("after all of them") << "2020-07-02" << 0 << 0;
        // A date the tool cannot read exits with code 1 and removes nothing.
        QTest::newRow("no date") << "1. juli" << 1 << 3;
    }

    void pruningRemovesTheRecordsBeforeTheDateOnly()
    {
        QFETCH(QString, date);
        QFETCH(int, exitCode);
        QFETCH(int, left);
        Desk desk;
        fiveResources(desk.mine.database());
        // Keeps only the first three records the setup wrote, ids first to first + 2, and gives
        // them the three times listed in the data.
        const qint64 first = desk.made + 1;
        desk.otherRuns(
            QStringLiteral("DELETE FROM ChangeLog WHERE id < %1 OR id > %2").arg(first).arg(first + 2));
        const char *times[]
            = { "2020-01-01 00:00:00.000", "2020-06-30 23:59:59.999", "2020-07-01 00:00:00.000" };
        for (int i = 0; i < 3; ++i)
            desk.otherRuns(QStringLiteral("UPDATE ChangeLog SET TimeLocal = '%1' WHERE id = %2")
                               .arg(QLatin1String(times[i]))
                               .arg(first + i));

        QProcess tool;
        // The database is named by connection string on PostgreSQL and by folder on SQLite.
        QStringList args { QStringLiteral("history"), QStringLiteral("--prune-before"), date };
        args << (desk.db.isPostgres() ? QStringList { QStringLiteral("--server"), desk.db.conninfo() }
                                      : QStringList { desk.db.folder() });
        tool.start(dbTool, args);
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), exitCode);
        if (exitCode == 0)
            QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
                QStringLiteral("removed %1 records of changes made before %2\n").arg(3 - left).arg(date));
        QCOMPARE(ChangeLogReader::all(desk.other.database()).size(), left);
    }

    // The day's backup reading the file, or another copy's write, may hold the database for a
    // moment just as it is opened: the record waits for it rather than being left out.
    void aDatabaseWithoutTheRecordGetsItWhenOpened_data()
    {
        QTest::addColumn<Hold>("hold");
        QTest::newRow("nobody holds it") << Hold::Nobody;
        QTest::newRow("another copy writing") << Hold::Writer;
        QTest::newRow("the day's backup reading") << Hold::Reader;
        QTest::newRow("held exclusively") << Hold::Exclusive;
    }

    void aDatabaseWithoutTheRecordGetsItWhenOpened()
    {
        QFETCH(Hold, hold);
        TestDatabase file;
        Connection earlier;
        // Makes the database look as if it came from before the log: the log triggers, on SQLite
        // the context table, and finally ChangeLog itself are dropped.
        if (file.isPostgres()) {
            earlier.connectServer(file.conninfo());
            exec(earlier.database(), QStringLiteral("DROP TRIGGER mirvo_schedules_log ON Schedules"));
            exec(earlier.database(), QStringLiteral("DROP TRIGGER mirvo_res_log ON Res"));
        } else {
            earlier.createSqliteFile(file.path());
            exec(earlier.database(), QStringLiteral("DROP TRIGGER ChangeLogSchedulesInsert"));
            exec(earlier.database(), QStringLiteral("DROP TABLE ChangeContext"));
        }
        exec(earlier.database(), QStringLiteral("DROP TABLE ChangeLog"));
        QVERIFY(!ChangeLog::isPresent(earlier.database()));

        const QStringList holding = holdStatements(hold, file.isPostgres());
        // The reader case has no statements on PostgreSQL, so it has nothing to test there.
        if (hold != Hold::Nobody && holding.isEmpty())
            QSKIP("a reader holds nothing that a new table needs on PostgreSQL");
        QSqlQuery held(earlier.database());
        for (const QString &statement : holding)
            QVERIFY2(held.exec(statement), qPrintable(held.lastError().text()));
        // A single-shot timer rolls the hold back after 300 ms; opening is expected to end with
        // the log in place rather than without it.
        if (!holding.isEmpty())
            QTimer::singleShot(300, [&held] { held.exec(QStringLiteral("ROLLBACK")); });

        Connection c;
        file.open(c);
        QVERIFY(ChangeLog::isPresent(c.database()));
        Transaction transaction(c.database(), ChangeContext::of(ChangeCommands::create));
        AppointmentStore(c.database()).insert(appointment(QStringLiteral("mine")));
        transaction.commit();
        const QList<ChangeRecord> records = ChangeLogReader::all(c.database());
        // The log was created empty, so the single insert is its only record.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().workstation, workstationName());
    }

    void aRecordOfAnEarlierVersionGetsItsIndexOfResourceChangesWhenOpened()
    {
        // GIVEN a record made by an earlier version: every record in the index on change ids
        TestDatabase file;
        qsizetype records = 0;
        {
            Connection earlier;
            file.open(earlier);
            Transaction transaction(earlier.database(), ChangeContext::of(ChangeCommands::create));
            AppointmentStore(earlier.database()).insert(appointment(QStringLiteral("before")));
            transaction.commit();
            // Swaps the resource-change index for one on every change id; isPresent then reports
            // false, so it also checks the index.
            exec(earlier.database(), QStringLiteral("DROP INDEX ChangeLogResourceChange"));
            exec(earlier.database(), QStringLiteral("CREATE INDEX ChangeLogChange ON ChangeLog (ChangeId)"));
            QVERIFY(!ChangeLog::isPresent(earlier.database()));
            records = ChangeLogReader::all(earlier.database()).size();
        }

        // WHEN it is opened
        Connection c;
        file.open(c);

        // THEN the index holds only the changes of the resources, and the records stay
        QVERIFY(ChangeLog::isPresent(c.database()));
        QSqlQuery q(c.database());
        // PostgreSQL stores unquoted names in lower case, and the SQLite query lowers them, so
        // both engines give the same names to compare.
        QVERIFY(q.exec(file.isPostgres()
                ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'changelog' AND "
                                 "indexname LIKE 'changelog%change' ORDER BY 1")
                : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                 "'ChangeLog' AND name LIKE 'ChangeLog%Change' ORDER BY 1")));
        QStringList indexes;
        while (q.next())
            indexes << q.value(0).toString();
        // Only the index on resource changes is left; the one on every change id is gone.
        QCOMPARE(indexes, QStringList { QStringLiteral("changelogresourcechange") });
        // Reworking the index must keep every record.
        QCOMPARE(ChangeLogReader::all(c.database()).size(), records);
    }

    // A login that may change the appointments but not the tables: the record it finds writes
    // its changes (with the rights of whoever made the record), and where there is none it
    // works on without one.
    void aLoginWithoutTheRightToChangeTablesWorksOn_data()
    {
        QTest::addColumn<bool>("recordThere");
        QTest::newRow("the record there") << true;
        QTest::newRow("no record") << false;
    }

    void aLoginWithoutTheRightToChangeTablesWorksOn()
    {
        QFETCH(bool, recordThere);
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)
            QSKIP("PostgreSQL only: logins and rights");
        TestDatabase server;
        Connection owner;
        server.open(owner);
        // The process id makes the role name unique to this run.
        const QString role = QStringLiteral("mirvo_clerk_%1").arg(QCoreApplication::applicationPid());
        exec(owner.database(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        exec(owner.database(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        // The role gets row rights on four tables and use of the sequences, but nothing that
        // creates or changes tables.
        exec(owner.database(),
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Schedules, Res, Settings, T_Sprog TO %1")
                .arg(role));
        exec(owner.database(),
            QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
        // Without the log table and its triggers, the clerk's connection would have to create
        // them, which its rights do not allow.
        if (!recordThere) {
            exec(owner.database(), QStringLiteral("DROP TABLE ChangeLog CASCADE"));
            exec(owner.database(), QStringLiteral("DROP TRIGGER mirvo_schedules_log ON Schedules"));
            exec(owner.database(), QStringLiteral("DROP TRIGGER mirvo_res_log ON Res"));
        }
        {
            Connection clerk;
            clerk.openServer(server.conninfo() + QStringLiteral(" user=") + role);
            QSqlDatabase db = clerk.database();
            Transaction transaction(db, ChangeContext::of(ChangeCommands::create));
            AppointmentStore(db).insert(appointment(QStringLiteral("clerk's")));
            transaction.commit();
            QCOMPARE(appointments(owner.database()), QStringList({ "1:clerk's" }));
        }
        // Opening as the clerk must not have created a missing log, and an existing one must have
        // recorded the clerk's insert.
        QCOMPARE(ChangeLog::isPresent(owner.database()), recordThere);
        if (recordThere) {
            const ChangeRecord last = ChangeLogReader::all(owner.database()).last();
            QCOMPARE(described(last), QStringLiteral("Schedules insert: - > clerk's@1"));
            QCOMPARE(last.command, QStringLiteral("create"));
        }
        // The role's objects are handed over and dropped, and the owner's connection is closed,
        // before an admin connection from MIRVO_TEST_PG can drop the role.
        exec(owner.database(), QStringLiteral("REASSIGN OWNED BY %1 TO CURRENT_USER").arg(role));
        exec(owner.database(), QStringLiteral("DROP OWNED BY %1").arg(role));
        owner.database().close();
        Connection admin;
        admin.connectServer(qEnvironmentVariable("MIRVO_TEST_PG"));
        exec(admin.database(), QStringLiteral("DROP ROLE %1").arg(role));
    }
};

// Builds a QCoreApplication and runs the slots; the timer in the hold test fires from its event
// loop.
QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_changelog.moc"
