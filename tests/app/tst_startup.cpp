/*
 * Tests start-up: where the database file is looked for, the question shared use asks when its
 * configured folder is missing, the message a start shows when it cannot open a database, that
 * quitting ends the program, and the calendars' first days. Most tests write the settings files
 * into a temporary program folder, give that folder to MainWindow through testEnvironment and call
 * openDatabase. MessageRecorder collects the message boxes shown, and answerQuestions answers the
 * named question with a given reply. folderFingerprint is taken before and after a failed or quit
 * start, to show the start changed no file in that folder.
 */
#include "app/databaselocation.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/questionanswers.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Hashes the name and content of each file directly in `folder`, in name order. Two calls give the
// same result only while no file was added, removed, renamed or changed. Subfolders are not
// entered, and a file that cannot be opened still counts by its name.
QByteArray folderFingerprint(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        hash.addData(info.fileName().toUtf8());
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the configured folder, the paths the existence check reports, the path
    // expected back and whether the configured folder counts as passed over. A configured folder's
    // DbPlanner.Mdb wins, with a trailing separator not doubled. Otherwise the program folder's
    // file is used. With an empty folder, the bare file name in the working directory comes before
    // the program folder. When nothing exists the result is empty.
    void locatesTheDatabase_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("passedOver");
        const QStringList both { "/data/DbPlanner.Mdb", "/prog/DbPlanner.Mdb" };
        QTest::newRow("configured folder wins") << "/data" << both << "/data/DbPlanner.Mdb" << false;
        QTest::newRow("configured with separator") << "/data/" << both << "/data/DbPlanner.Mdb" << false;
        QTest::newRow("configured folder without file")
            << "/data" << QStringList { "/prog/DbPlanner.Mdb" } << "/prog/DbPlanner.Mdb" << true;
        QTest::newRow("empty folder: working directory first")
            << "" << QStringList { "DbPlanner.Mdb", "/prog/DbPlanner.Mdb" } << "DbPlanner.Mdb" << false;
        QTest::newRow("empty folder: then program folder")
            << "" << QStringList { "/prog/DbPlanner.Mdb" } << "/prog/DbPlanner.Mdb" << false;
        QTest::newRow("blank folder: then program folder")
            << "  " << QStringList { "/prog/DbPlanner.Mdb" } << "/prog/DbPlanner.Mdb" << false;
        // Nothing found is not passing over: passedOver is true only when the configured folder
        // was skipped for a file found elsewhere.
        QTest::newRow("nowhere") << "/data" << QStringList {} << "" << false;
    }
    void locatesTheDatabase()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QFETCH(bool, passedOver);
        // Existence is decided by the row's list alone, so no files are needed and the paths can
        // be fixed strings, with "/prog" as the program folder.
        const auto exists = [&](const QString &path) { return existing.contains(path); };
        const QString located = locateDatabase(configured, QStringLiteral("/prog"), exists);
        QCOMPARE(located, expected);
        QCOMPARE(passedOverConfiguredFolder(configured, located), passedOver);
    }

    // Rows vary the MultiUser key, how the configured folder is missing, the language code in
    // Sls.ini and the reply. The question keeps %1 and %2 open because the paths are only known at
    // run time. They are filled below with native separators. An unknown code such as XX gets the
    // Danish text. With shared use off, or no folder configured, no question comes and the program
    // folder's file opens.
    void sharedUseSaysWhenItsFolderIsMissing_data()
    {
        QTest::addColumn<QByteArray>("diverse");
        QTest::addColumn<QString>("folder"); // "absent", "without the file" or none
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("answer"); // empty: no question is expected
        QTest::addColumn<QString>("question"); // %1 the folder, %2 the program folder's file
        QTest::addColumn<bool>("started");
        const QString danishLocal
            = QStringLiteral("\nDen delte mappe er måske ikke tilsluttet endnu. Mirvo kan "
                             "fortsætte med databasen i programmets mappe, %2, som de "
                             "andre arbejdsstationer ikke ser.");
        QTest::newRow("folder not mounted: quit")
            << QByteArray("MultiUser=1") << "absent"
            << "DK"
            << "quit" << QStringLiteral("Databasemappen %1 findes ikke.") + danishLocal << false;
        QTest::newRow("folder without the file: go on with the local file")
            << QByteArray("MultiUser=1") << "without the file"
            << "DK"
            << "useLocal" << QStringLiteral("Databasemappen %1 indeholder ingen DbPlanner.Mdb.") + danishLocal
            << true;
        QTest::newRow("Swedish")
            << QByteArray("MultiUser=1") << "absent"
            << "S"
            << "useLocal"
            << QStringLiteral(
                   "Databasmappen %1 finns inte.\nDen delade mappen är kanske inte ansluten än. Mirvo "
                   "kan fortsätta med databasen i programmets mapp, %2, som de andra "
                   "arbetsstationerna inte ser.")
            << true;
        QTest::newRow("Norwegian")
            << QByteArray("MultiUser=1") << "without the file"
            << "N"
            << "quit"
            << QStringLiteral(
                   "Databasemappen %1 inneholder ingen DbPlanner.Mdb.\nDen delte mappen er kanskje ikke "
                   "koblet til ennå. Mirvo kan fortsette med databasen i programmets mappe, %2, som "
                   "de andre arbeidsstasjonene ikke ser.")
            << false;
        QTest::newRow("an unknown language speaks Danish")
            << QByteArray("MultiUser=1") << "absent"
            << "XX"
            << "quit" << QStringLiteral("Databasemappen %1 findes ikke.") + danishLocal << false;
        QTest::newRow("shared use off: the local file silently") << QByteArray("MultiUser=0") << "absent"
                                                                 << "DK"
                                                                 << "" << QString() << true;
        QTest::newRow("shared use, no folder configured") << QByteArray("MultiUser=1") << ""
                                                          << "DK"
                                                          << "" << QString() << true;
    }
    void sharedUseSaysWhenItsFolderIsMissing()
    {
        QFETCH(QByteArray, diverse);
        QFETCH(QString, folder);
        QFETCH(QString, language);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(bool, started);
        // GIVEN a program folder with its own database, and a configured folder without one
        TestDatabase beside(TestDatabase::Engine::Sqlite);
        QTemporaryDir shared;
        // "absent" names a folder inside the temporary directory that is never created. "without
        // the file" names the temporary directory itself, which exists but holds no database. An
        // empty column leaves Path= blank.
        const QString configured = folder == QLatin1String("absent")
            ? shared.filePath(QStringLiteral("not-mounted"))
            : folder.isEmpty() ? QString()
                               : shared.path();
        // configuredFolderIsPreferred writes the same section and key in lower case and still
        // expects them to be read.
        writeFile(QDir(beside.folder()).filePath(QStringLiteral("Mirvo.ini")),
            "[Diverse]\n" + diverse + "\n[DB]\nPath=" + configured.toUtf8() + "\n");
        writeFile(QDir(beside.folder()).filePath(QStringLiteral("Config.ini")),
            "[Version]\nVersion=2.1\nProductName=Mirvo\n");
        writeFile(QDir(beside.folder()).filePath(QStringLiteral("Sls.ini")),
            "[Mirvo-2.1]\nLang=" + language.toUtf8() + "\n");
        // Taken after the setup files are written and before the window exists, so only what the
        // start itself writes would change it.
        const QByteArray before = folderFingerprint(beside.folder());
        MessageRecorder recorder;
        MainWindow window(testEnvironment(beside.folder()));

        // WHEN the program starts
        bool opened = false;
        // openDatabase runs inside answerQuestions, so the LocalDatabaseQuestion it raises gets
        // the row's reply. The returned list holds the question texts that were shown.
        const QStringList asked = answerQuestions(QStringLiteral("LocalDatabaseQuestion"),
            answer.isEmpty() ? QStringList() : QStringList { answer },
            [&] { opened = window.openDatabase(); });

        // THEN it asks, naming the folder and the local file, and goes on only when told to
        QCOMPARE(asked,
            question.isEmpty() ? QStringList()
                               : QStringList { question.arg(QDir::toNativeSeparators(configured),
                                   QDir::toNativeSeparators(beside.path())) });
        // Answering useLocal opens the program folder's database; quit leaves openDatabase false.
        QCOMPARE(opened, started);
        if (opened)
            QCOMPARE(window.databasePath(), beside.path());
        // The question is not among the recorded messages, so no other message box may appear on
        // any row.
        QVERIFY(recorder.shown.isEmpty());
        // Quitting writes nothing.
        if (!opened)
            QCOMPARE(folderFingerprint(beside.folder()), before);
    }

    // Each row gives what DbPlanner.Mdb holds and the single message expected. An empty array
    // means no file is written at all. "sqlite-empty" is a marker handled below, not file content.
    void failedStartsSayWhyAndWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("message");
        QTest::newRow("no database file") << QByteArray() << "No Database found ";
        QTest::newRow("an old Access file")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00 junk", 24) << "Conection to database failed !";
        QTest::newRow("random bytes") << QByteArray(5000, '\xA7') << "Conection to database failed !";
        QTest::newRow("SQLite without the tables")
            << QByteArray("sqlite-empty") << "Conection to database failed !";
    }
    void failedStartsSayWhyAndWriteNothing()
    {
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, message);
        QTemporaryDir program;
        const QString dbPath = QDir(program.path()).filePath(QStringLiteral("DbPlanner.Mdb"));
        if (fileContent == "sqlite-empty") {
            // Makes a real SQLite file holding a table, so the file is valid SQLite but lacks the
            // tables the program needs.
            Connection c;
            c.createSqliteFile(dbPath);
            QSqlQuery(c.database()).exec(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
        } else if (!fileContent.isEmpty()) {
            writeFile(dbPath, fileContent);
        }
        const QByteArray before = folderFingerprint(program.path());

        MessageRecorder recorder;
        MainWindow window(testEnvironment(program.path()));
        QVERIFY(!window.openDatabase());

        // Exactly one message comes. A failed connection must also carry a detail text, while the
        // missing-file message is checked by its text only.
        QCOMPARE(recorder.texts(), QStringList { message });
        if (message.startsWith(QLatin1String("Conection")))
            QVERIFY(!recorder.shown.first().detail.isEmpty());
        QCOMPARE(folderFingerprint(program.path()), before);
        // A failed start never shows the main window.
        QVERIFY(!window.isVisible());
    }

    // Both test databases hold a file; the program folder's settings point at the other one, and
    // that path must be opened without any message.
    void configuredFolderIsPreferred()
    {
        TestDatabase configured;
        TestDatabase beside;
        writeFile(QDir(beside.folder()).filePath(QStringLiteral("Mirvo.ini")),
            QStringLiteral("[db]\npath=%1\n").arg(configured.folder()).toUtf8());
        MessageRecorder recorder;
        MainWindow window(testEnvironment(beside.folder()));
        QVERIFY(window.openDatabase());
        QCOMPARE(window.databasePath(), configured.path());
        QVERIFY(recorder.shown.isEmpty());
    }

    void quittingEndsTheProgramAndWritesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("&Quit") << "&Quit";
        QTest::newRow("the main window's close box") << "close box";
    }
    // runMirvo runs the whole program, so the quit is queued with a zero-delay timer that fires
    // once the program's event loop runs. The timer picks the visible main window by object name.
    // The QPointer turns null when that window is deleted, which shows quitting destroyed it
    // rather than hid it.
    void quittingEndsTheProgramAndWritesNothing()
    {
        QFETCH(QString, way);
        // GIVEN the program running on its database
        TestDatabase db(TestDatabase::Engine::Sqlite);
        QPointer<QWidget> mainWindow;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("frmMirvo") && w->isVisible())
                    mainWindow = w;
            }
            if (!mainWindow) {
                // Ending with 2 tells "no main window found" apart from a normal end, which must
                // return 0.
                QApplication::exit(2);
                return;
            }
            // WHEN the user quits
            if (way == QLatin1String("&Quit"))
                mainWindow->findChild<QAction *>("Exit1")->trigger();
            else
                mainWindow->close();
        });
        // THEN the program ends, its windows gone, and no settings file was written
        QCOMPARE(runMirvo(testEnvironment(db.folder())), 0);
        QVERIFY(mainWindow.isNull());
        // A top-level widget whose name starts with frm would be a program window left over, and
        // its name goes into the failure text.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->objectName().startsWith(QLatin1String("frm")), qPrintable(w->objectName()));
        // Neither way of quitting may create the settings file in the program folder.
        QVERIFY(!QFile::exists(QDir(db.folder()).filePath(QStringLiteral("Mirvo.ini"))));
    }

    // The start day is a 31st in a leap-year January. Each calendar keeps that day in its month,
    // clamped to the month's length: 31, then 29, then 31.
    void calendarsShowThisMonthAndTheNextTwo()
    {
        TestDatabase db;
        MainWindow window(testEnvironment(db.folder(), QDate(2024, 1, 31)));
        QVERIFY(window.openDatabase());
        const auto calendar = [&](const char *name) {
            return window.findChild<QCalendarWidget *>(QLatin1String(name))->selectedDate();
        };
        QCOMPARE(calendar("Calender1"), QDate(2024, 1, 31));
        QCOMPARE(calendar("Calender2"), QDate(2024, 2, 29));
        QCOMPARE(calendar("Calender3"), QDate(2024, 3, 31));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
