/*
 * Tests the functions that find, read and write the program's settings file, plus the folder
 * helpers. Each test writes a given content into the settings file of one temporary folder, reads
 * it back through the function under test, and compares the result. Data-driven rows put each edge
 * case in its own row: no file, wrong letter case, garbage, out-of-range numbers and values
 * written by the program. The describe overloads turn a whole result struct into one string, so
 * one QCOMPARE checks every field and a failure prints them all.
 */
#include "settings/folders.h"
#include "settings/settingsfile.h"
#include "settings/settingsformvalues.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Puts every field in one line, so a row's whole expected result is a single string and a mismatch
// shows all fields side by side. The extras are left out because extraFeatures checks them.
QString describe(const DisplayPreferences &p)
{
    return QStringLiteral(
        "hours %1 unit %2 rows %3-%4 height %5 auto %6 width %7 zoom %8 multi %9 slots %10-%11")
        .arg(p.useOpeningHours)
        .arg(p.timeUnit)
        .arg(p.provisionalStartRow)
        .arg(p.provisionalStopRow)
        .arg(p.cellHeight)
        .arg(p.autoWidth)
        .arg(p.cellWidth)
        .arg(p.zoomWidth)
        .arg(p.multiUser)
        .arg(p.startSlot)
        .arg(p.stopSlot);
}

// Same as above for the settings window values, with the database folder added and the extras
// again left out.
QString describe(const SettingsFormValues &v)
{
    return QStringLiteral("unit %1 slots %2-%3 height %4 auto %5 width %6 zoom %7 multi %8 folder %9")
        .arg(v.timeUnit)
        .arg(v.startSlot)
        .arg(v.stopSlot)
        .arg(v.cellHeight)
        .arg(v.autoWidth)
        .arg(v.cellWidth)
        .arg(v.zoomWidth)
        .arg(v.multiUser)
        .arg(v.databaseFolder);
}

// Gives the raw bytes of a file, or a null array when it cannot be opened, so a test can check
// that a write changed nothing on disk.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test, and settingsWith always writes the same path in it, so each
    // call replaces the file of the call before.
    QTemporaryDir m_dir;

    // The program folder's settings file with this content; a null content means no file.
    IniFile settingsWith(const QByteArray &content)
    {
        const QString path = settingsFilePath(m_dir.path());
        // Removed first so that null content really leaves no file and nothing from an earlier row
        // remains.
        QFile::remove(path);
        // A null QByteArray() means no file, while a non-null empty QByteArray("") writes an empty
        // file; the "empty file" row depends on that difference.
        if (!content.isNull()) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(content);
        }
        return IniFile(path);
    }

private slots:
    void settingsFileIsInTheProgramFolder()
    {
        QCOMPARE(settingsFilePath(QStringLiteral("/opt/mirvo")), QStringLiteral("/opt/mirvo/Mirvo.ini"));
        // A trailing separator on the folder must not double it.
        QCOMPARE(settingsFilePath(QStringLiteral("/opt/mirvo/")), QStringLiteral("/opt/mirvo/Mirvo.ini"));
    }

    void databaseFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("written by the program") << QByteArray("[DB]\nPath=/srv/mirvo\n") << "/srv/mirvo";
        // Section and key names match whatever their letter case.
        QTest::newRow("lower-case section and key") << QByteArray("[db]\npath=/srv/mirvo\n") << "/srv/mirvo";
        QTest::newRow("upper-case key") << QByteArray("[DB]\nPATH=/srv/mirvo\n") << "/srv/mirvo";
    }
    void databaseFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QCOMPARE(readDatabaseFolder(settingsWith(content)), expected);
    }

    void serverConnection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("only a folder") << QByteArray("[DB]\nPath=/srv/mirvo\n") << "";
        // The expected value drops the spaces around the first '=' and at the end, and only that
        // first '=' splits key from value.
        QTest::newRow("key=value, '=' inside the value")
            << QByteArray("[DB]\nServer = host=db.example dbname=mirvo user=anne \n")
            << "host=db.example dbname=mirvo user=anne";
        QTest::newRow("URI, lower-case key")
            << QByteArray("[db]\nserver=postgresql://db.example/mirvo\n") << "postgresql://db.example/mirvo";
        QTest::newRow("empty value") << QByteArray("[DB]\nServer=\n") << "";
        // A Server key outside the DB section is not read.
        QTest::newRow("in another section") << QByteArray("[Options]\nServer=host=x\n") << "";
    }
    void serverConnection()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QCOMPARE(readServerConnection(settingsWith(content)), expected);
    }

    void backupFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // The database file given below is /srv/mirvo/DbPlanner.Mdb, so the default is its folder
        // plus Backup: /srv/mirvo/Backup.
        QTest::newRow("no file: beside the database") << QByteArray() << "/srv/mirvo/Backup";
        QTest::newRow("another folder")
            << QByteArray("[DB]\nBackupPath=/mnt/usb/mirvo\n") << "/mnt/usb/mirvo";
        // Backups=0 turns backups off even when a BackupPath is set, and that gives an empty
        // folder.
        QTest::newRow("turned off") << QByteArray("[DB]\nBackups=0\nBackupPath=/mnt/usb/mirvo\n") << "";
        QTest::newRow("any other number is on") << QByteArray("[db]\nbackups=2\n") << "/srv/mirvo/Backup";
        // An empty BackupPath falls back to the folder beside the database, like a missing one.
        QTest::newRow("empty path: beside the database")
            << QByteArray("[DB]\nBackupPath=\n") << "/srv/mirvo/Backup";
    }
    void backupFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QCOMPARE(
            readBackupFolder(settingsWith(content), QStringLiteral("/srv/mirvo/DbPlanner.Mdb")), expected);
    }

    void extraFeatures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // drag, now, find
        QTest::newRow("no file") << QByteArray() << "000";
        QTest::newRow("no section") << QByteArray("[Diverse]\nDragEdit=1\n") << "000";
        QTest::newRow("zeros") << QByteArray("[Extra]\nDragEdit=0\nNowLine=0\nFindList=0\n") << "000";
        QTest::newRow("each on") << QByteArray("[Extra]\nDragEdit=1\nNowLine=1\nFindList=1\n") << "111";
        // DragEdit is absent (0), nowline=-2 and FINDLIST=0x10 are non-zero (1 each), so the
        // result is "011".
        QTest::newRow("any number but 0, any case")
            << QByteArray("[extra]\nnowline=-2\nFINDLIST=0x10\n") << "011";
        // A word or an empty value counts as off, not as a fallback to on.
        QTest::newRow("not a number is off") << QByteArray("[Extra]\nDragEdit=yes\nNowLine=\n") << "000";
    }
    void extraFeatures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const ExtraFeatures e = readExtraFeatures(settingsWith(content));
        QCOMPARE(
            QStringLiteral("%1%2%3").arg(int(e.dragEdit)).arg(int(e.nowLine)).arg(int(e.findList)), expected);
        // The same flags must come out of the display and settings window readers too, so all
        // three readers agree.
        QCOMPARE(readDisplayPreferences(settingsWith(content)).extras, e);
        QCOMPARE(readSettingsFormValues(settingsWith(content), m_dir.path()).extras, e);
    }

    void customersAndWarnings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("customers");
        QTest::addColumn<bool>("warnings");
        QTest::newRow("missing") << QByteArray("[Extra]\nFindList=1\n") << false << false;
        QTest::newRow("customers") << QByteArray("[Extra]\nCustomers=1\nWarnings=0\n") << true << false;
        QTest::newRow("warnings") << QByteArray("[extra]\nwarnings=2\n") << false << true;
    }
    void customersAndWarnings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, customers);
        QFETCH(bool, warnings);
        // One IniFile is kept for the write and the reads that follow, so each read sees the write
        // before it.
        IniFile file = settingsWith(content);
        ExtraFeatures e = readExtraFeatures(file);
        QCOMPARE(e.customers, customers);
        QCOMPARE(e.warnings, warnings);
        // Written back as read, and turned over each way.
        writeExtraFeatures(file, e);
        QCOMPARE(readExtraFeatures(file), e);
        e.customers = !e.customers;
        e.warnings = !e.warnings;
        writeExtraFeatures(file, e);
        QCOMPARE(readExtraFeatures(file), e);
    }

    void extraFeaturesWriteOnlyWhatChanged()
    {
        // A file that never had the section keeps none while everything stays off.
        IniFile file = settingsWith("[Diverse]\nMultiUser=1\n");
        // Writing all flags off to a file without the Extra section must leave its bytes exactly
        // as they were.
        writeExtraFeatures(file, ExtraFeatures {});
        QCOMPARE(readAll(settingsFilePath(m_dir.path())), QByteArray("[Diverse]\nMultiUser=1\n"));
        // Turning one on writes that key alone; off again writes 0, which reads as off.
        writeExtraFeatures(file, ExtraFeatures { false, true, false });
        QCOMPARE(file.readString(SettingsKeys::sectionExtra, SettingsKeys::nowLine, "-"), "1");
        QCOMPARE(file.readString(SettingsKeys::sectionExtra, SettingsKeys::dragEdit, "-"), "-");
        // Turning NowLine off again writes "0" instead of removing the key, and that still reads
        // as all off.
        writeExtraFeatures(file, ExtraFeatures {});
        QCOMPARE(file.readString(SettingsKeys::sectionExtra, SettingsKeys::nowLine, "-"), "0");
        QCOMPARE(readExtraFeatures(file), ExtraFeatures {});
    }

    void displayPreferences_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        const DisplayPreferences defaults;
        QTest::newRow("no file") << QByteArray() << describe(defaults);
        QTest::newRow("empty file") << QByteArray("") << describe(defaults);
        // 64 KiB of random bytes from a fixed seed, so the row is the same on every run.
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        QRandomGenerator rng(20240115);
        for (char &b : noise)
            b = char(rng.bounded(256));
        noise.replace('[', '<'); // keeps every line outside a section: defaults throughout
        QTest::newRow("random bytes") << noise << describe(defaults);
        QByteArray garbage;
        // Every key under every section gets a value of bytes that are not a number; all must fall
        // back to the defaults.
        for (const char *section : { "DB", "ActiveTime", "Options", "Diverse" }) {
            garbage += QByteArray("[") + section + "]\n";
            for (const char *key : { "Path", "Server", "UseActiveTime", "Start", "Stop", "DisplayUnit",
                     "CellHight", "AutoBrede", "CellBrede", "Zoom", "MultiUser" })
                garbage += QByteArray(key) + "=\x01\xff\xfe§ garbage \"'\\\n";
        }
        QTest::newRow("garbage in every key") << garbage << describe(defaults);
        QByteArray outOfRange;
        // A value too big for an int, a negative height, a value over 32 bits and "+-3" must all
        // give defaults. The only change is UseActiveTime, whose "9e99" reads as its leading 9 and
        // so is on.
        outOfRange += "[Options]\nDisplayUnit=99999999999\n[Diverse]\nCellHight=-99999999999\n"
                      "[ActiveTime]\nStart=0x1FFFFFFFF\nStop=+-3\nUseActiveTime=9e99\n";
        DisplayPreferences leadingNine = defaults;
        leadingNine.useOpeningHours = true; // "9e99" reads as its leading 9
        QTest::newRow("numbers out of range") << outOfRange << describe(leadingNine);

        DisplayPreferences hex = defaults;
        hex.timeUnit = 30;
        QTest::newRow("hex unit") << QByteArray("[Options]\nDisplayUnit=0x1E\n") << describe(hex);

        DisplayPreferences openingHours = defaults;
        openingHours.useOpeningHours = true;
        QTest::newRow("UseActiveTime=2 is true")
            << QByteArray("[ActiveTime]\nUseActiveTime=2\n") << describe(openingHours);
        // Only a number turns opening hours on; "yes" keeps the default off.
        QTest::newRow("UseActiveTime=yes is the default")
            << QByteArray("[ActiveTime]\nUseActiveTime=yes\n") << describe(defaults);

        DisplayPreferences noStart = defaults;
        // Start=-1 is kept as read, in both the provisional start row and the start slot, rather
        // than treated as missing.
        noStart.provisionalStartRow = -1;
        noStart.startSlot = -1;
        QTest::newRow("Start=-1 reads back") << QByteArray("[ActiveTime]\nStart=-1\n") << describe(noStart);

        DisplayPreferences odd = defaults;
        odd.timeUnit = 20;
        // With DisplayUnit=20 and no Stop, only the unit changes; the provisional stop row stays
        // 32 and the stop slot 47.
        QTest::newRow("unknown unit, no Stop: provisional 32, slot 47")
            << QByteArray("[Options]\nDisplayUnit=20\n") << describe(odd);

        DisplayPreferences written = defaults;
        written.timeUnit = 15;
        // One Start and one Stop key each fill both the provisional row and the slot.
        written.provisionalStartRow = written.startSlot = 14;
        written.provisionalStopRow = written.stopSlot = 40;
        written.cellHeight = 30;
        // Only with AutoBrede=0 are CellBrede and Zoom read, as the next row shows.
        written.autoWidth = false;
        written.cellWidth = 120;
        written.zoomWidth = 400;
        written.multiUser = true;
        QTest::newRow("everything written, fixed widths")
            << QByteArray("[Options]\nDisplayUnit=15\n[ActiveTime]\nStart=14\nStop=40\n"
                          "[Diverse]\nCellHight=30\nAutoBrede=0\nCellBrede=120\nZoom=400\nMultiUser=1\n")
            << describe(written);

        // With AutoBrede=1 the widths stay at 0 even though the file gives them.
        QTest::newRow("auto width leaves the widths unread")
            << QByteArray("[Diverse]\nAutoBrede=1\nCellBrede=120\nZoom=400\n") << describe(defaults);
    }
    void displayPreferences()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QCOMPARE(describe(readDisplayPreferences(settingsWith(content))), expected);
    }

    void defaultsOfDisplayPreferences()
    {
        // Pins each default to a number, so a change to a default shows here and not only as a
        // mismatched description.
        const DisplayPreferences p = readDisplayPreferences(settingsWith(QByteArray()));
        QCOMPARE(p.useOpeningHours, false);
        QCOMPARE(p.timeUnit, 30);
        QCOMPARE(p.provisionalStartRow, 16);
        QCOMPARE(p.provisionalStopRow, 32);
        QCOMPARE(p.cellHeight, 24);
        QCOMPARE(p.autoWidth, true);
        QCOMPARE(p.cellWidth, 0);
        QCOMPARE(p.zoomWidth, 0);
        QCOMPARE(p.multiUser, false);
        QCOMPARE(p.startSlot, 16);
        QCOMPARE(p.stopSlot, 47);
    }

    void settingsWindowValues()
    {
        SettingsFormValues defaults;
        // With no file the database folder is the given program folder with one trailing separator
        // (mode 1).
        defaults.databaseFolder = withTrailingSeparator(m_dir.path(), 1);
        QCOMPARE(
            describe(readSettingsFormValues(settingsWith(QByteArray()), m_dir.path())), describe(defaults));
        QCOMPARE(defaults.timeUnit, 30);
        QCOMPARE(defaults.startSlot, 16);
        QCOMPARE(defaults.stopSlot, 47);
        QCOMPARE(defaults.cellHeight, 24);
        QCOMPARE(defaults.autoWidth, true);

        SettingsFormValues written = defaults;
        written.timeUnit = 20;
        written.startSlot = 50;
        // Unlike readDisplayPreferences, the window reader takes CellBrede even while auto width
        // is on.
        written.cellWidth = 80; // read even with auto width on
        // The Path value is trimmed of its spaces, and no trailing separator is added to a folder
        // read from the file.
        written.databaseFolder = QStringLiteral("/srv/mirvo");
        QCOMPARE(
            describe(readSettingsFormValues(
                settingsWith("[Options]\nDisplayUnit=20\n[ActiveTime]\nStart=50\n[Diverse]\nCellBrede=80\n"
                             "[DB]\nPath=  /srv/mirvo  \n"),
                m_dir.path())),
            describe(written));
    }

    void trailingBackslash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        // The native separator, so the rows hold on every platform.
        const QString s = QDir::separator();
        // Mode 1 adds one separator unless there is already one, mode 0 removes exactly one, an
        // empty path stays empty and any other mode changes nothing.
        QTest::newRow("add to bare folder") << "/data" << 1 << "/data" + s;
        QTest::newRow("add keeps one") << "/data" + s << 1 << "/data" + s;
        QTest::newRow("add to empty") << "" << 1 << "";
        QTest::newRow("remove one") << "/data" + s << 0 << "/data";
        QTest::newRow("remove only the last") << "/data" + s + s << 0 << "/data" + s;
        QTest::newRow("remove from bare folder") << "/data" << 0 << "/data";
        QTest::newRow("remove from empty") << "" << 0 << "";
        QTest::newRow("other mode") << "/data" << 2 << "/data";
    }
    void trailingBackslash()
    {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QCOMPARE(withTrailingSeparator(path, mode), expected);
    }

    void systemFolders()
    {
        const QString s = QDir::separator();
        // Only the trailing separator is checked, since the folder itself depends on the machine.
        QVERIFY(windowsFolder().endsWith(s));
        QCOMPARE(commonDataFolder(QStringLiteral("/etc/xdg")), QStringLiteral("/etc/xdg") + s);
        QCOMPARE(commonDataFolder(QStringLiteral("/etc/xdg") + s), QStringLiteral("/etc/xdg") + s);
        // An empty folder gives the root path in native separators.
        QCOMPARE(commonDataFolder(QString()), QDir::toNativeSeparators(QDir::rootPath()));
        // An empty folder gives the bare file name, with no separator in front.
        QCOMPARE(
            programFilePath(QString(), QStringLiteral("DbPlanner.Mdb")), QStringLiteral("DbPlanner.Mdb"));
        QCOMPARE(programFilePath(QStringLiteral("/opt"), QStringLiteral("DbPlanner.Mdb")),
            QStringLiteral("/opt") + s + QStringLiteral("DbPlanner.Mdb"));
    }
};

// Runs the tests with a core application only, since no widget is shown.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
