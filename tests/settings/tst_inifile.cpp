/*
 * Checks IniFile and parseIniInteger. Most tests write raw bytes into a settings file in a
 * temporary folder and read them back through IniFile, or write through IniFile and compare the
 * file's bytes exactly. init deletes the file before each test function and each data row, so no
 * row sees what an earlier one wrote. The error tests expect MirvoError with a fixed message and
 * check that the file's content has not changed.
 */
#include "platform/errors.h"
#include "settings/inifile.h"
#include "settings/iniinteger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// The default passed to every string read; getting it back means the key was not found.
const QString missing = QStringLiteral("<default>");

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object; init keeps it usable by removing only the settings
    // file.
    QTemporaryDir m_dir;
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Mirvo.ini")); }

private slots:
    void init() { QFile::remove(iniPath()); }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        // -999 is never a real result in these rows, so it marks every text that gives no number.
        QTest::addColumn<int>("expected"); // -999 stands for "no number"
        QTest::newRow("decimal") << "30" << 30;
        QTest::newRow("hex lower") << "0x1E" << 30;
        QTest::newRow("hex upper prefix") << "0X1e" << 30;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("blanks around") << "  12  " << 12;
        QTest::newRow("word") << "yes" << -999;
        QTest::newRow("empty") << "" << -999;
        QTest::newRow("sign only") << "-" << -999;
        QTest::newRow("hex prefix only") << "0x" << -999;
        QTest::newRow("leading number then junk") << "30min" << 30;
        // Parsing stops at the first character that is not a hex digit, so "0x1G" reads as 1.
        QTest::newRow("leading hex then junk") << "0x1G" << 1;
        QTest::newRow("int max") << "2147483647" << 2147483647;
        QTest::newRow("above int max") << "2147483648" << -999;
        // Written through a long long, because the literal 2147483648 does not fit in int before
        // the minus sign is applied.
        QTest::newRow("int min") << "-2147483648" << int(-2147483648LL);
        QTest::newRow("below int min") << "-2147483649" << -999;
        // Hex keeps 32 bits as two's complement, so all ones reads as -1, while decimal beyond the
        // int range gives no number.
        QTest::newRow("hex 32 bits wraps") << "0xFFFFFFFF" << -1;
        QTest::newRow("hex above 32 bits") << "0x100000000" << -999;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // A text that gives no number returns an empty optional, which value_or turns into -999.
        QCOMPARE(parseIniInteger(text).value_or(-999), expected);
    }

    void readsStrings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray db("[DB]\nPath=/data\n");
        QTest::newRow("exact") << db << "DB"
                               << "Path"
                               << "/data";
        // Section and key names match without regard to case.
        QTest::newRow("names in other case") << QByteArray("[db]\npath=/data\n") << "DB"
                                             << "PATH"
                                             << "/data";
        // Blanks around the section name, the key and the value are dropped; blanks inside the
        // value are kept.
        QTest::newRow("blanks around names and value")
            << QByteArray("  [ DB ]  \n  Path  =  /my data  \n") << "DB"
            << "Path"
            << "/my data";
        // Only the first equals sign splits the line, so the value is everything after it.
        QTest::newRow("equals inside value") << QByteArray("[DB]\nPath=a=b\n") << "DB"
                                             << "Path"
                                             << "a=b";
        // A present key with nothing after the equals sign returns the empty string, not the
        // default.
        QTest::newRow("empty value is a value") << QByteArray("[DB]\nPath=\n") << "DB"
                                                << "Path"
                                                << "";
        QTest::newRow("missing key") << db << "DB"
                                     << "Folder" << missing;
        QTest::newRow("missing section") << db << "Options"
                                         << "Path" << missing;
        // A key counts only inside the section it follows, not in an earlier one.
        QTest::newRow("key of another section") << QByteArray("[DB]\n[Options]\nPath=x\n") << "DB"
                                                << "Path" << missing;
        QTest::newRow("key before any section") << QByteArray("Path=x\n[DB]\n") << "DB"
                                                << "Path" << missing;
        QTest::newRow("line without equals") << QByteArray("[DB]\nPath\n") << "DB"
                                             << "Path" << missing;
        // A line starting with a semicolon is skipped as a comment.
        QTest::newRow("comment line") << QByteArray("[DB]\n;Path=x\n") << "DB"
                                      << "Path" << missing;
        QTest::newRow("carriage returns") << QByteArray("[DB]\r\nPath=/data\r\n") << "DB"
                                          << "Path"
                                          << "/data";
        // A leading byte order mark does not stop the first section from being found.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[DB]\nPath=x\n") << "DB"
                                         << "Path"
                                         << "x";
        QTest::newRow("utf-8 value") << QByteArray("[DB]\nPath=/home/s\xC3\xB8ren\n") << "DB"
                                     << "Path" << QStringLiteral("/home/s\u00F8ren");
        QTest::newRow("first key of duplicates") << QByteArray("[DB]\nPath=a\nPATH=b\n") << "DB"
                                                 << "Path"
                                                 << "a";
        QTest::newRow("first section of duplicates") << QByteArray("[DB]\nPath=a\n[db]\nPath=b\n") << "DB"
                                                     << "Path"
                                                     << "a";
        // Only the first section with a given name is searched, so a key that exists only in a
        // later duplicate is not found.
        QTest::newRow("only the first duplicate section counts")
            << QByteArray("[DB]\nPath=a\n[db]\nOther=b\n") << "DB"
            << "Other" << missing;
        QTest::newRow("binary junk around")
            << QByteArray("\x00\xFF\xFE junk \x01\n[DB]\n\xC3\x28=\x80\nPath=x\n\x00\x00", 35) << "DB"
            << "Path"
            << "x";
        // A section line without its closing bracket still names the section.
        QTest::newRow("unclosed section bracket") << QByteArray("[DB\nPath=x\n") << "DB"
                                                  << "Path"
                                                  << "x";
    }
    void readsStrings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeBytes(iniPath(), content);
        QCOMPARE(IniFile(iniPath()).readString(section, key, missing), expected);
    }

    void longTextIsCutAt2047Characters()
    {
        writeBytes(iniPath(), "[DB]\nPath=" + QByteArray(3000, 'a') + "\n");
        // A value of 3000 characters comes back as its first 2047.
        QCOMPARE(IniFile(iniPath()).readString("DB", "Path", missing), QString(2047, u'a'));
    }

    void readsIntegersAndBooleans_data()
    {
        // An empty array means no line for the key at all, and "=" means the key with an empty
        // value.
        QTest::addColumn<QByteArray>("value"); // empty: no key at all
        QTest::addColumn<int>("integerDefault");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("booleanDefault");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("missing key") << QByteArray() << 7 << 7 << true << true;
        QTest::newRow("zero") << QByteArray("0") << 7 << 0 << true << false;
        QTest::newRow("one") << QByteArray("1") << 7 << 1 << false << true;
        QTest::newRow("two is true") << QByteArray("2") << 7 << 2 << false << true;
        // A value that gives no number returns the default for both the integer read and the
        // boolean read.
        QTest::newRow("yes is no number, default false") << QByteArray("yes") << 7 << 7 << false << false;
        QTest::newRow("yes is no number, default true") << QByteArray("yes") << 7 << 7 << true << true;
        // Any number other than 0 reads as true, so -1 is true.
        QTest::newRow("minus one") << QByteArray("-1") << 16 << -1 << false << true;
        QTest::newRow("hex") << QByteArray("0x1E") << 7 << 30 << false << true;
        QTest::newRow("empty value") << QByteArray("=") << 7 << 7 << true << true;
    }
    void readsIntegersAndBooleans()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, integerDefault);
        QFETCH(int, integer);
        QFETCH(bool, booleanDefault);
        QFETCH(bool, boolean);
        QByteArray content("[S]\n");
        if (value == "=")
            content += "K=\n";
        else if (!value.isEmpty())
            content += "K=" + value + "\n";
        writeBytes(iniPath(), content);
        const IniFile file(iniPath());
        // The file holds "S" and "K", so these lowercase reads also check that names match without
        // regard to case.
        QCOMPARE(file.readInteger("s", "k", integerDefault), integer);
        QCOMPARE(file.readBool("s", "k", booleanDefault), boolean);
    }

    void missingFileGivesDefaults()
    {
        const IniFile file(m_dir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(file.readString("DB", "Path", missing), missing);
        QCOMPARE(file.readInteger("Options", "DisplayUnit", 30), 30);
        QCOMPARE(file.readBool("Diverse", "AutoBrede", true), true);
    }

    void writesKeepOtherLinesAndOrder()
    {
        writeBytes(iniPath(),
            "; kept comment\n"
            "[DB]\n"
            "Path=/data\n"
            "\n"
            "[options]\n"
            "displayunit = 15\n"
            "Other=x\n");
        IniFile file(iniPath());
        // An existing key is rewritten in place under its own spelling from the file, with the
        // blanks around the equals sign dropped.
        file.writeInteger("Options", "DisplayUnit", 30);
        // A new key goes after the last key of its section, ahead of any blank line that follows.
        file.writeString("Options", "NewKey", "n");
        file.writeBool("DB", "Extra", true);
        // A missing section is added at the end of the file, after one blank line.
        file.writeBool("Diverse", "AutoBrede", false);
        QCOMPARE(readBytes(iniPath()),
            QByteArray("; kept comment\n"
                       "[DB]\n"
                       "Path=/data\n"
                       "Extra=1\n"
                       "\n"
                       "[options]\n"
                       "displayunit=30\n"
                       "Other=x\n"
                       "NewKey=n\n"
                       "\n"
                       "[Diverse]\n"
                       "AutoBrede=0\n"));
    }

    void firstWriteCreatesTheFile()
    {
        IniFile file(iniPath());
        file.writeInteger("ActiveTime", "Start", -1);
        file.writeString("DB", "Path", "  /with blanks  ");
        // The value is written with its blanks, but reading it back trims them.
        QCOMPARE(readBytes(iniPath()), QByteArray("[ActiveTime]\nStart=-1\n\n[DB]\nPath=  /with blanks  \n"));
        QCOMPARE(file.readInteger("ActiveTime", "Start", 16), -1);
        QCOMPARE(file.readString("DB", "Path", missing), "/with blanks");
    }

    void writesReplaceOnlyTheFirstDuplicate()
    {
        writeBytes(iniPath(), "[DB]\nPath=a\nPath=b\n[DB]\nPath=c\n");
        // Only the first matching key in the first matching section changes; the later duplicates
        // are kept byte for byte.
        IniFile(iniPath()).writeString("db", "PATH", "z");
        QCOMPARE(readBytes(iniPath()), QByteArray("[DB]\nPath=z\nPath=b\n[DB]\nPath=c\n"));
    }

    void writesKeepCarriageReturnsAndJunkBytes()
    {
        // The length is given because of the zero byte; the junk line is expected to survive the
        // write unchanged.
        const QByteArray junk("\x00\xFF\x80 junk\r\n", 10);
        writeBytes(iniPath(), junk + "[Options]\r\nDisplayUnit=5\r\n");
        IniFile file(iniPath());
        file.writeInteger("Options", "DisplayUnit", 10);
        file.writeInteger("Diverse", "Zoom", 60);
        // New lines take the file's own line ending, here carriage return plus newline.
        QCOMPARE(readBytes(iniPath()), junk + "[Options]\r\nDisplayUnit=10\r\n\r\n[Diverse]\r\nZoom=60\r\n");
    }

    void lineBreaksInAValueCannotAddKeys()
    {
        IniFile file(iniPath());
        file.writeString("DB", "Path", "/a\n[Diverse]\r\nMultiUser=1");
        // Each line break in the value is written as a space, so "\r\n" becomes two spaces and the
        // value stays on one line.
        QCOMPARE(file.readString("DB", "Path", missing), "/a [Diverse]  MultiUser=1");
        // Because the value stayed on one line, no Diverse section was created.
        QCOMPARE(file.readBool("Diverse", "MultiUser", false), false);
    }

    void writeToImpossiblePathRaisesError()
    {
        // A folder that is a file cannot hold the settings file, whoever runs the test.
        const QString notAFolder = m_dir.filePath(QStringLiteral("plain-file"));
        writeBytes(notAFolder, "x");
        const QString path = notAFolder + QStringLiteral("/Mirvo.ini");
        IniFile file(path);
        try {
            file.writeInteger("Options", "DisplayUnit", 30);
            QFAIL("no error raised");
        } catch (const MirvoError &e) {
            // The message holds the path with the platform's native separators.
            QCOMPARE(e.message(), QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path));
        }
        QCOMPARE(readBytes(notAFolder), QByteArray("x"));
    }

    void failedWriteLeavesTheFileAsItWas()
    {
#ifdef Q_OS_UNIX
        // A file-size limit makes the write itself fail, like a full disk, even for root.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mirvo.ini"));
        const QByteArray before("[Options]\nDisplayUnit=15\n");
        writeBytes(path, before);
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Ignoring the signal makes an oversized write return an error instead of ending the test
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // 16 bytes is less than the new content, so the write cannot finish.
        small.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool raised = false;
        QString message;
        try {
            IniFile(path).writeString("DB", "Path", QString(100, u'x'));
        } catch (const MirvoError &e) {
            raised = true;
            message = e.message();
        }
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns at once and would leave them in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(raised);
        QCOMPARE(message, QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path));
        QCOMPARE(readBytes(path), before);
        // Besides keeping its content, the file must be the only file left in the folder after the
        // failed write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Mirvo.ini") });
#else
        QSKIP("needs a file-size limit");
#endif
    }

    void refusedWriteLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mirvo.ini"));
        const QByteArray before("[Options]\nDisplayUnit=15\n");
        writeBytes(path, before);
        // Only the folder becomes read-only; the settings file keeps its own permissions.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            QFile probe(dir.filePath(QStringLiteral("probe")));
            // If the probe file can still be created, the user is not bound by permissions. The
            // folder is unlocked before skipping so that QTemporaryDir can remove it.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.close();
                probe.remove();
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("folder permissions do not stop this user (root)");
            }
        }
        IniFile file(path);
        QVERIFY_THROWS_EXCEPTION(MirvoError, file.writeInteger("Options", "DisplayUnit", 30));
        // The folder is unlocked before the comparison, so that a failing comparison does not
        // leave it locked.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readBytes(path), before);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
