/*
 * Runs the command-line tool's export-ics and import-ics commands against a planner database built
 * for each test, and checks what they print and their exit code. The tests share no state and need
 * no order; only the zone is set once, before any of them.
 */
#include "testsupport/mirvodbrun.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

// The commands as a user types them: what they say and the exit code.
class TestCalendarCommands : public QObject
{
    Q_OBJECT

private slots:
    // Set in the environment before any test, so the zone is the same for every test in this file.
    void initTestCase() { qputenv("TZ", "Europe/Copenhagen"); }

    void exportThenImportTheSameFile()
    {
        TestDatabase database(TestDatabase::Engine::Sqlite, true, QDate(2024, 1, 15));
        const QString file = database.folder() + QStringLiteral("/anne.ics");
        const MirvoDbRun exported
            = mirvoDb({ "export-ics", database.folder(), "--resource", "1", "--from", "2024-01-01", file });
        QCOMPARE(exported.code, 0);
        // The six events are those of resource 1 from 1 January on; the count is part of the
        // printed line.
        QVERIFY2(exported.out.startsWith(QStringLiteral("wrote 6 events to ")), qPrintable(exported.out));

        // Importing the file just written into the same resource finds all six events unchanged,
        // so it reports 0 new and 0 changed; with --dry-run the line must also say nothing was
        // written.
        const MirvoDbRun dryRun
            = mirvoDb({ "import-ics", database.folder(), "--resource", "1", file, "--dry-run" });
        QCOMPARE(dryRun.code, 0);
        QCOMPARE(
            dryRun.out, QStringLiteral("would import: 0 new, 0 changed, 6 unchanged; nothing was written\n"));
    }

    void aBrokenFileIsRefusedWithItsLine()
    {
        TestDatabase database(TestDatabase::Engine::Sqlite, true, QDate(2024, 1, 15));
        const QString file = database.folder() + QStringLiteral("/broken.ics");
        writeFile(file,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:2024011\r\nEND:VEVENT\r\nEND:"
            "VCALENDAR\r\n");
        const MirvoDbRun run = mirvoDb({ "import-ics", database.folder(), "--resource", "0", file });
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("broken.ics is refused, nothing was imported: line 5: ")),
            qPrintable(run.err));
    }

    void argumentsThatDoNotFit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        // FOLDER and FILE name nothing on disk; each row expects a refusal about the arguments
        // themselves.
        QTest::newRow("import without a resource")
            << QStringList { "import-ics", "FOLDER", "FILE" } << "one --resource N";
        QTest::newRow("no file") << QStringList { "export-ics", "FOLDER" } << "name the database";
        // "1.2.2024" is not in year-month-day form, so the message names the form it wants.
        QTest::newRow("a date that is none")
            << QStringList { "export-ics", "FOLDER", "--from", "1.2.2024", "FILE" } << "YYYY-MM-DD";
        QTest::newRow("to before from")
            << QStringList { "export-ics", "FOLDER", "--from", "2024-02-02", "--to", "2024-02-01", "FILE" }
            << "--to is before --from";
    }

    // Each row must end with exit code 1, and its phrase need only appear somewhere in standard
    // error, so the rest of the message may change.
    void argumentsThatDoNotFit()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const MirvoDbRun run = mirvoDb(args);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCalendarCommands)
#include "tst_calendarcommands.moc"
