// The day's copy of the database file as the program makes it at start: on a thread of its
// own while the window goes on answering, and a folder that cannot be written said once on
// standard error and in the settings window, never in a box.
#include "admin/settingswindow.h"
#include "data/backup/backupcheck.h"
#include "data/backup/backupfolder.h"
#include "data/backup/backupscheduler.h"
#include "platform/guid.h"
#include "runningprogram.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testfiles.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

// About 40 MB of bookings with long notes, written in one transaction.
void fillTensOfMegabytes(QSqlDatabase db)
{
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, MEK) "
                             "VALUES (?, ?, ?, ?, ?, 1)"));
    for (int i = 0; i < 60000; ++i) {
        const QDateTime start = QDateTime(QDate(2023, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 3600);
        q.addBindValue(newGuid());
        q.addBindValue(start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.addBindValue(start.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.addBindValue(QStringLiteral("Booking %1").arg(i));
        q.addBindValue(QStringLiteral("Note %1 ").arg(i).repeated(60));
        q.exec();
    }
    db.commit();
}

// Waits for the attempt the program started, if it still runs.
DailyBackupResult finishedAttempt(BackupScheduler &backups, QSignalSpy &spy)
{
    if (backups.isRunning() && !spy.wait(120000))
        return {};
    return spy.isEmpty() ? DailyBackupResult {} : spy.last().first().value<DailyBackupResult>();
}

// What the program writes on standard error while `run` runs.
QByteArray standardErrorOf(const std::function<void()> &run)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestDailyBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<DailyBackupResult>(); }

    void theWindowNeverWaitsForTheDaysCopy()
    {
        // GIVEN the program started on a database of some tens of MB, its first copy made
        RunningProgram program(3, {}, RegionalSettings::danish(), fillTensOfMegabytes);
        QVERIFY(program.started());
        BackupScheduler *backups = program.window().backups();
        QVERIFY(backups);
        QSignalSpy spy(backups, &BackupScheduler::finished);
        finishedAttempt(*backups, spy);
        const QString copy
            = QDir(QFileInfo(program.window().databasePath()).dir().filePath(QStringLiteral("Backup")))
                  .filePath(BackupFolder::fileName(RunningProgram::today));
        QVERIFY(QFileInfo(copy).size() > 20 * 1024 * 1024);

        // WHEN the day's copy is made again, the first one gone
        QVERIFY(QFile::remove(copy));
        spy.clear();
        StallMeter meter;
        backups->start();
        QVERIFY(spy.wait(120000));
        meter.finish();

        // THEN it is made and sound, and the window never held for 100 ms meanwhile
        QCOMPARE(spy.last().first().value<DailyBackupResult>().outcome, DailyBackupResult::Outcome::Made);
        QVERIFY(checkSqliteBackup(copy).sound);
        QVERIFY2(meter.longestHeldMs() < 100, qPrintable(QString::number(meter.longestHeldMs())));
    }

    void aFolderThatCannotBeWrittenIsSaidOnceAndNeverInABox()
    {
        // GIVEN a backup folder that cannot be made: a file stands where its parent should be
        QTemporaryDir elsewhere;
        const QString blocker = QDir(elsewhere.path()).filePath(QStringLiteral("not-a-folder"));
        writeFile(blocker, "a file");
        const QString folder = QDir(blocker).filePath(QStringLiteral("Backup"));
        MessageRecorder messages;
        std::unique_ptr<RunningProgram> program;
        QSignalSpy *spy = nullptr;

        // WHEN the program starts and, past midnight, tries again
        const QByteArray said = standardErrorOf([&] {
            program = std::make_unique<RunningProgram>(2, "[DB]\nBackupPath=" + folder.toUtf8() + "\n");
            if (!program->started() || !program->window().backups())
                return;
            spy = new QSignalSpy(program->window().backups(), &BackupScheduler::finished);
            finishedAttempt(*program->window().backups(), *spy);
            spy->clear();
            program->window().backups()->start();
            spy->wait(120000);
        });
        std::unique_ptr<QSignalSpy> ownedSpy(spy);
        QVERIFY(program && program->started());
        QCOMPARE(spy->size(), 1);

        // THEN standard error says it once, the settings window has a line, no box showed
        QCOMPARE(said.count("the backup"), 1);
        QVERIFY2(said.contains(folder.toUtf8()), said.constData());
        auto *line = program->window().findChild<QLabel *>(QStringLiteral("lbBackupProblem"));
        QVERIFY(line);
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("Sikkerhedskopien kan ikke gemmes i %1").arg(folder));
        QCOMPARE(messages.texts(), QStringList());
    }
};

QTEST_MAIN(TestDailyBackup)
#include "tst_dailybackup.moc"
