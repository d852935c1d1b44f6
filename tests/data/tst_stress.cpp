#include "data/appointmentstore.h"
#include "data/connection.h"
#include "testsupport/testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>

namespace {

const QString stressTool = QStringLiteral(MIRVO_STRESS_PATH);

// The keys of a worker's log with the subject of their last save; deleted keys map to nothing.
QMap<QString, std::optional<QString>> lastReported(const QString &logPath, int *lines)
{
    QMap<QString, std::optional<QString>> keys;
    QFile f(logPath);
    *lines = 0;
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.endsWith('\n'))
            break; // the write the kill cut short was never reported
        const QList<QByteArray> fields = line.chopped(1).split('\t');
        ++*lines;
        if (fields.value(0) == "S") {
            const QString row = QString::fromUtf8(QByteArray::fromBase64(fields.value(2)));
            keys.insert(QString::fromUtf8(fields.value(1)), row.section(QLatin1Char('|'), 2, 2));
        } else if (fields.value(0) == "D") {
            keys.insert(QString::fromUtf8(fields.value(1)), std::nullopt);
        }
    }
    return keys;
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // Two processes save, edit and delete at once, their own rows and shared ones; the tool checks
    // every reported operation, and that every applied write to a shared row is still in the
    // chain of versions that ends in what is stored.
    void twoProcessesAtOnceLoseNothing()
    {
        QTemporaryDir folder;
        QStringList args { QStringLiteral("--processes"), QStringLiteral("2"), QStringLiteral("--operations"),
            QStringLiteral("200") };
        QString database;
        if (TestDatabase::engine() == TestDatabase::Engine::Postgres) {
            // The tool makes the tables itself, in an empty database.
            database
                = QStringLiteral("mirvo_stress_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            Connection admin;
            admin.connectServer(qEnvironmentVariable("MIRVO_TEST_PG"));
            QVERIFY(QSqlQuery(admin.database()).exec(QStringLiteral("CREATE DATABASE %1").arg(database)));
            args << QStringLiteral("--server")
                 << qEnvironmentVariable("MIRVO_TEST_PG") + QStringLiteral(" dbname=") + database;
        } else {
            args << QStringLiteral("--sqlite") << folder.path();
        }
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(stressTool, args);
        QVERIFY(tool.waitForFinished(240000));
        const QString output = QString::fromUtf8(tool.readAll());
        if (!database.isEmpty()) {
            Connection admin;
            admin.connectServer(qEnvironmentVariable("MIRVO_TEST_PG"));
            QSqlQuery(admin.database()).exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
        }
        QVERIFY2(tool.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("400 operations reported")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("nothing lost")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String(" shared rows, 0 with a write lost;")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("locked")), qPrintable(output));
    }

    // A process killed in the middle of a stream of saves leaves a file that opens, passes the
    // integrity check and holds every save the process had reported.
    void aKilledWriterLeavesASoundFileWithEveryReportedSave()
    {
        MIRVO_SQLITE_ONLY();
        TestDatabase file;
        QTemporaryDir logs;
        const QString log = logs.filePath(QStringLiteral("worker.log"));
        QProcess worker;
        worker.start(stressTool,
            { QStringLiteral("--worker"), QStringLiteral("sqlite"), file.path(), QStringLiteral("0"),
                QStringLiteral("1000000"), log });
        QVERIFY(worker.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 6000, 60000); // some dozens of operations
        ::kill(pid_t(worker.processId()), SIGKILL);
        QVERIFY(worker.waitForFinished());
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit);

        Connection c;
        file.open(c);
        QSqlQuery q(c.database());
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));

        int lines = 0;
        const auto reported = lastReported(log, &lines);
        QVERIFY(lines > 20);
        // The one operation under way when the kill came may or may not have reached the file.
        int differing = 0;
        AppointmentStore store(c.database());
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            const auto row = store.findByKey(it.key());
            const std::optional<QString> subject = row ? std::optional(row->heading) : std::nullopt;
            if (subject != it.value())
                ++differing;
        }
        QVERIFY2(differing <= 1, qPrintable(QString::number(differing)));
    }
};

QTEST_GUILESS_MAIN(TestStress)
#include "tst_stress.moc"
