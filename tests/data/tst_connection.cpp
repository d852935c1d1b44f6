#include "data/connection.h"
#include "data/openinghoursrow.h"
#include "data/postgresengine.h"
#include "data/schedulerange.h"
#include "data/schema.h"
#include "data/texttable.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <functional>

namespace {

QString openFailure(const std::function<void(Connection &)> &open)
{
    try {
        Connection c;
        open(c);
    } catch (const MirvoError &e) {
        return e.message();
    }
    return QStringLiteral("(opened)");
}

void onCluster(const QString &statement)
{
    Connection admin;
    admin.connectServer(qEnvironmentVariable("MIRVO_TEST_PG"));
    QSqlQuery q(admin.database());
    QVERIFY2(q.exec(statement), qPrintable(statement));
}

// The tables as an earlier version made them: Settings and T_Sprog without an id, the end
// index over every row, no index of the rows longer than a day.
void makeEarlierSchema(QSqlDatabase db)
{
    exec(db, QStringLiteral("DROP INDEX SchedulesLong"));
    exec(db, QStringLiteral("CREATE INDEX SchedulesMekEnd ON Schedules (MEK, ENDTIME)"));
    exec(db, QStringLiteral("DROP TABLE Settings"));
    exec(db,
        QStringLiteral(
            "CREATE TABLE Settings (MandagFra TEXT, MandagTil TEXT, TirsdagFra TEXT, TirsdagTil TEXT, "
            "OnsdagFra TEXT, OnsdagTil TEXT, TorsdagFra TEXT, TorsdagTil TEXT, FredagFra TEXT, "
            "FredagTil TEXT, LordagFra TEXT, LordagTil TEXT, SondagFra TEXT, SondagTil TEXT)"));
    exec(db, QStringLiteral("INSERT INTO Settings (MandagFra) VALUES ('07:00')"));
    exec(db, QStringLiteral("INSERT INTO Settings (MandagFra) VALUES ('later row')"));
    exec(db, QStringLiteral("DROP TABLE T_Sprog"));
    exec(
        db, QStringLiteral("CREATE TABLE T_Sprog (Sprog INTEGER NOT NULL, Nr INTEGER NOT NULL, Tekst TEXT)"));
    exec(db, QStringLiteral("INSERT INTO T_Sprog (Sprog, Nr, Tekst) VALUES (1, 13, '&Opret / ret aftale')"));
    exec(db, QStringLiteral("INSERT INTO T_Sprog (Sprog, Nr, Tekst) VALUES (1, 13, 'later row')"));
    exec(db,
        QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, MEK) "
                       "VALUES ('{LONG}', '2024-01-01 09:00:00', '2024-02-01 09:00:00', 0)"));
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void connectionStringsAreSplitAsLibpqReadsThem_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("options");
        QTest::newRow("key=value") << "host=db.example port=5433 dbname=mirvo user=anne"
                                   << "db.example" << 5433 << "mirvo"
                                   << "anne"
                                   << ""
                                   << "";
        QTest::newRow("quoted values") << "dbname='my \\'planner\\' db' password='a b\\\\c'"
                                       << "" << -1 << "my 'planner' db"
                                       << ""
                                       << "a b\\c"
                                       << "";
        QTest::newRow("URI with percent-encoding")
            << "postgresql://anne:p%40ss@db.example:6000/plan%20ner?sslmode=require&connect_timeout=5"
            << "db.example" << 6000 << "plan ner"
            << "anne"
            << "p@ss"
            << "connect_timeout='5';sslmode='require'";
        QTest::newRow("several hosts keep their ports as an option") << "host=a,b port=5432,5433"
                                                                     << "a,b" << -1 << ""
                                                                     << ""
                                                                     << ""
                                                                     << "port='5432,5433'";
        QTest::newRow("an option with a quote") << "application_name='it\\'s'"
                                                << "" << -1 << ""
                                                << ""
                                                << ""
                                                << "application_name='it\\'s'";
        QTest::newRow("empty: libpq's defaults") << ""
                                                 << "" << -1 << ""
                                                 << ""
                                                 << ""
                                                 << "";
    }
    void connectionStringsAreSplitAsLibpqReadsThem()
    {
        QFETCH(QString, conninfo);
        const PostgresEngine::ConnectionFields f = PostgresEngine::splitConnectionString(conninfo);
        QTEST(f.host, "host");
        QTEST(f.port, "port");
        QTEST(f.databaseName, "database");
        QTEST(f.userName, "user");
        QTEST(f.password, "password");
        QTEST(f.options, "options");
    }

    void malformedConnectionStringsAreRefused_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown keyword") << "hots=x"
                                         << "invalid connection option \"hots\"";
        QTest::newRow("unterminated quote") << "dbname='x"
                                            << "unterminated quoted string";
        QTest::newRow("bad URI") << "postgresql://[::1"
                                 << "end of string reached";
        QTest::newRow("';' in an option") << "application_name='a;b'"
                                          << "holds a ';'";
    }
    void malformedConnectionStringsAreRefused()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, reason);
        const QString failure = openFailure([&](Connection &c) { c.openServer(conninfo); });
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    }

    void serverFailuresGiveTheServersReason_data()
    {
        QTest::addColumn<QString>("extra"); // appended to the cluster's connection string
        QTest::addColumn<QString>("reason");
        QTest::newRow("unreachable") << " port=1"
                                     << "Connection refused";
        QTest::newRow("login refused") << " user=nobody"
                                       << "role \"nobody\" does not exist";
        QTest::newRow("no such database") << " dbname=nothing_here"
                                          << "database \"nothing_here\" does not exist";
        QTest::newRow("tables missing") << " dbname=postgres"
                                        << "relation \"schedules\" does not exist";
    }
    void serverFailuresGiveTheServersReason()
    {
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)
            QSKIP("needs the PostgreSQL cluster");
        QFETCH(QString, extra);
        QFETCH(QString, reason);
        const QString conninfo = qEnvironmentVariable("MIRVO_TEST_PG") + extra;
        const QString failure = openFailure([&](Connection &c) { c.openServer(conninfo); });
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    }

    // A re-read of a week at 1,000,000 rows took 16-18 ms instead of 2-3 ms while the planner
    // started parallel workers for it.
    void serverSessionsStartNoParallelWorkers()
    {
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)
            QSKIP("needs the PostgreSQL cluster");
        TestDatabase db;
        Connection c;
        db.open(c);
        QSqlQuery q(c.database());
        QVERIFY(q.exec(QStringLiteral("SHOW max_parallel_workers_per_gather")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("0"));
    }

    void aDatabaseNameWithQuotesAndBlanksIsReached()
    {
        if (TestDatabase::engine() != TestDatabase::Engine::Postgres)
            QSKIP("needs the PostgreSQL cluster");
        onCluster(QStringLiteral("CREATE DATABASE \"it's a test\""));
        {
            Connection c;
            c.connectServer(
                qEnvironmentVariable("MIRVO_TEST_PG") + QStringLiteral(" dbname='it\\'s a test'"));
            QVERIFY(!hasProgramTables(c.database()));
            createDatabase(c.database(), false, QDate(2024, 1, 15));
            QVERIFY(hasProgramTables(c.database()));
        }
        QCOMPARE(openFailure([](Connection &c) {
            c.openServer(qEnvironmentVariable("MIRVO_TEST_PG") + QStringLiteral(" dbname='it\\'s a test'"));
        }),
            QStringLiteral("(opened)"));
        onCluster(QStringLiteral("DROP DATABASE \"it's a test\" WITH (FORCE)"));
    }

    void aDatabaseOfAnEarlierVersionKeepsWorking()
    {
        TestDatabase file;
        {
            // Reached without opening as the program does, which would bring it up to date.
            Connection earlier;
            if (file.isPostgres())
                earlier.connectServer(file.conninfo());
            else
                earlier.createSqliteFile(file.path());
            makeEarlierSchema(earlier.database());
        }
        Connection c;
        file.open(c);
        QSqlDatabase db = c.database();

        const auto keys = [&](const QDate &from) {
            QStringList list;
            for (const ScheduleRow &row : readScheduleRange(
                     db, 0, 0, wallClock(from, QTime(0, 0)), wallClock(from.addDays(7), QTime(0, 0))))
                list.append(row.key);
            return list;
        };
        QCOMPARE(keys(QDate(2024, 1, 15)), QStringList({ "{LONG}" }));

        TextTable texts;
        texts.open(db, 1);
        QCOMPARE(texts.lookupText(13), QStringLiteral("&Opret / ret aftale"));

        OpeningHoursRow hours(db);
        QCOMPARE(hours.readTimes().first(), QStringLiteral("07:00"));
        QStringList nineToFive;
        for (int day = 0; day < 7; ++day)
            nineToFive << QStringLiteral("09:00") << QStringLiteral("17:00");
        hours.writeTimes(nineToFive);
        hours.writeTimes(nineToFive);
        QCOMPARE(hours.readTimes(), nineToFive);
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Settings WHERE MandagFra = 'later row'"))
            && q.next());
        QCOMPARE(q.value(0).toInt(), 1);

        // Opening again finds nothing left to do.
        Connection again;
        file.open(again);
        QCOMPARE(OpeningHoursRow(again.database()).readTimes(), nineToFive);
    }

    void aFileThatIsNoDatabaseFailsWithAReason_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated to 100 bytes") << "truncate";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("header kept, pages garbled") << "garble";
    }
    void aFileThatIsNoDatabaseFailsWithAReason()
    {
        MIRVO_SQLITE_ONLY();
        QFETCH(QString, damage);
        TestDatabase file(true);
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (damage == QLatin1String("truncate")) {
            bytes.truncate(100);
        } else if (damage == QLatin1String("random")) {
            QRandomGenerator rng(7);
            for (char &b : bytes)
                b = char(rng.generate());
        } else if (damage == QLatin1String("empty")) {
            bytes.clear();
        } else {
            QRandomGenerator rng(11);
            for (qsizetype i = 100; i < bytes.size(); ++i)
                bytes[i] = char(rng.generate());
        }
        QVERIFY(f.resize(0));
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        const QString failure = openFailure([&](Connection &c) { file.open(c); });
        QVERIFY2(failure != QLatin1String("(opened)") && !failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
