// A backup taken while three processes write (mirvo-stress) is the database as it was at one
// instant: it passes the integrity check, and each writer's rows in it are exactly those after
// some number of that writer's reported operations, never a mixture.
#include "data/backup/backupcheck.h"
#include "data/backup/checkedcopy.h"
#include "platform/errors.h"
#include "testsupport/testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int writers = 3;
constexpr int operations = 800;

// Each of the writer's own rows with the operation that last wrote it, which its subject names.
using RowVersions = QMap<QString, int>;

int operationOf(const QString &subject)
{
    static const QRegularExpression number(QStringLiteral("#(\\d+) "));
    return number.match(subject).captured(1).toInt();
}

// The writer's rows after each of its reported operations, the first entry before any.
QList<RowVersions> statesOfLog(const QString &logPath)
{
    QList<RowVersions> states { RowVersions() };
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return states;
    RowVersions rows;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split('\t');
        const QString key = QString::fromUtf8(fields.value(1));
        if (fields.value(0) == "S") {
            const QString row = QString::fromUtf8(QByteArray::fromBase64(fields.value(2)));
            rows.insert(key, operationOf(row.section(QLatin1Char('|'), 2, 2)));
        } else if (fields.value(0) == "D") {
            rows.remove(key);
        } else {
            continue;
        }
        states.append(rows);
    }
    return states;
}

// Each writer's rows in the backup (the writer's resource is 100 + its number).
QList<RowVersions> rowsInBackup(const QString &path)
{
    QList<RowVersions> rows(writers);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT KEYFIELD, SUBJECT, MEK FROM Schedules WHERE MEK >= 100"));
            while (q.next()) {
                const int writer = q.value(2).toInt() - 100;
                if (writer < writers)
                    rows[writer].insert(q.value(0).toString(), operationOf(q.value(1).toString()));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup"));
    return rows;
}

} // namespace

class TestBackupUnderLoad : public QObject
{
    Q_OBJECT

private slots:
    void aBackupWhileThreeProcessesWriteIsOneInstant()
    {
        MIRVO_SQLITE_ONLY();
        QTemporaryDir dir;
        const QDir root(dir.path());
        const QString database = root.filePath(QStringLiteral("db/DbPlanner.Mdb"));
        const QString logs = root.filePath(QStringLiteral("logs"));
        QVERIFY(root.mkpath(QStringLiteral("backups")));

        // GIVEN three processes saving, editing and deleting on one file
        QProcess stress;
        stress.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        stress.start(QStringLiteral(MIRVO_STRESS_PATH),
            { QStringLiteral("--processes"), QString::number(writers), QStringLiteral("--operations"),
                QString::number(operations), QStringLiteral("--sqlite"), root.filePath(QStringLiteral("db")),
                QStringLiteral("--logs"), logs });
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(QDir(logs).filePath(QStringLiteral("sqlite-0.log"))).size() > 0, 60000);

        // WHEN backups are taken, one after another, while they write
        QStringList backups;
        QElapsedTimer clock;
        clock.start();
        qint64 longestMs = 0;
        while (stress.state() == QProcess::Running) {
            const QString target = root.filePath(QStringLiteral("backups/%1.Mdb").arg(backups.size()));
            QFile part(target + QStringLiteral(".part"));
            QVERIFY(part.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            part.close();
            const qint64 started = clock.elapsed();
            try {
                writeCheckedCopy(database, part.fileName(), target);
            } catch (const MirvoError &e) {
                QFAIL(qPrintable(e.message()));
            }
            longestMs = std::max(longestMs, clock.elapsed() - started);
            backups.append(target);
            stress.waitForFinished(100);
        }
        QCOMPARE(stress.exitCode(), 0);

        // THEN each passes the integrity check and holds each writer's rows as they were after a
        // number of its operations
        QList<QList<RowVersions>> states;
        for (int w = 0; w < writers; ++w)
            states.append(statesOfLog(QDir(logs).filePath(QStringLiteral("sqlite-%1.log").arg(w))));
        int takenMidway = 0;
        for (const QString &backup : std::as_const(backups)) {
            QVERIFY2(checkSqliteBackup(backup).sound, qPrintable(checkSqliteBackup(backup).reason));
            const QList<RowVersions> rows = rowsInBackup(backup);
            bool midway = false;
            for (int w = 0; w < writers; ++w) {
                const qsizetype at = states.at(w).indexOf(rows.at(w));
                QVERIFY2(at >= 0,
                    qPrintable(QStringLiteral("%1: writer %2's rows are no state it passed through")
                                   .arg(backup)
                                   .arg(w)));
                midway = midway || (at > 0 && at < states.at(w).size() - 1);
            }
            takenMidway += midway ? 1 : 0;
        }
        QVERIFY(takenMidway > 0);
        qInfo("%lld backups while %d processes wrote %d operations each, %d of them midway; longest %lld ms",
            qlonglong(backups.size()), writers, operations, takenMidway, longestMs);
    }
};

QTEST_GUILESS_MAIN(TestBackupUnderLoad)
#include "tst_backupunderload.moc"
