/*
 * Tests how the language is chosen and how texts are read from the T_Sprog table. languageNumber
 * turns a code into the number of the language's rows. selectLanguage uses the product name and
 * version from Config.ini in the program folder to find the section of Sls.ini in the common
 * folder, whose Lang key gives the code. TextTable::open loads one language's rows from a
 * connection that TestDatabase filled, and lookupText returns the text for a number, empty when
 * none.
 */
#include "app/texts/language.h"
#include "data/connection.h"
#include "data/defaulttexts.h"
#include "data/texttable.h"
#include "platform/errors.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testfiles.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// QTest columns and QFETCH need std::optional<int> registered as a metatype. An empty optional
// stands for no language.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The text numbers the windows use.
QList<int> usedTextNumbers()
{
    // Numbers 1 to 50, then five single numbers, then 66 to 75: 65 in all. 51 lies in the gap and
    // is checked below to have no text.
    QList<int> numbers;
    for (int n = 1; n <= 50; ++n)
        numbers << n;
    numbers << 54 << 55 << 56 << 60 << 61;
    for (int n = 66; n <= 75; ++n)
        numbers << n;
    return numbers;
}

// QVERIFY here returns only from this helper on failure, so the calling test carries on after a
// failed insert.
void insertText(QSqlDatabase db, int language, int number, const QVariant &text)
{
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO T_Sprog (Sprog, Nr, Tekst) VALUES (?, ?, ?)")));
    q.addBindValue(language);
    q.addBindValue(number);
    q.addBindValue(text);
    QVERIFY(q.exec());
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // Matching is exact: case is not folded and blanks are not trimmed. Any other code, the empty
    // one included, gives no number.
    void languageNumbers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<int>>("number");
        QTest::newRow("Danish") << "DK" << std::optional<int>(1);
        QTest::newRow("Swedish") << "S" << std::optional<int>(3);
        QTest::newRow("Norwegian") << "N" << std::optional<int>(4);
        QTest::newRow("lower-case dk") << "dk" << std::optional<int>();
        QTest::newRow("lower-case s") << "s" << std::optional<int>();
        QTest::newRow("trailing blank") << "DK " << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("unknown") << "EN" << std::optional<int>();
    }
    void languageNumbers()
    {
        QFETCH(QString, code);
        QFETCH(std::optional<int>, number);
        QCOMPARE(languageNumber(code), number);
    }

    // A null array means the file is not written, unlike an empty one. Without Config.ini or
    // Sls.ini, or with no matching section, the code is DK. The section is the product name and
    // version joined by a dash, found in any case. A Config.ini without keys makes it "-". An
    // empty or lower-case Lang is kept as read but gives no number. Unreadable files also give DK.
    void languageFromTheSetupFiles_data()
    {
        QTest::addColumn<QByteArray>("config"); // null: no Config.ini
        QTest::addColumn<QByteArray>("sls"); // null: no Sls.ini
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<int>>("number");
        const QByteArray config("[Version]\nVersion=2.1\nProductName=Mirvo\n");
        QTest::newRow("no Config.ini, whatever Sls.ini says")
            << QByteArray() << QByteArray("[Mirvo-2.1]\nLang=S\n") << "DK" << std::optional<int>(1);
        QTest::newRow("Swedish") << config << QByteArray("[Mirvo-2.1]\nLang=S\n") << "S"
                                 << std::optional<int>(3);
        QTest::newRow("Norwegian, section in other case")
            << config << QByteArray("[mirvo-2.1]\nlang=N\n") << "N" << std::optional<int>(4);
        QTest::newRow("lower-case dk selects none")
            << config << QByteArray("[Mirvo-2.1]\nLang=dk\n") << "dk" << std::optional<int>();
        QTest::newRow("no Sls.ini") << config << QByteArray() << "DK" << std::optional<int>(1);
        QTest::newRow("other product's section")
            << config << QByteArray("[Other-2.1]\nLang=S\n") << "DK" << std::optional<int>(1);
        QTest::newRow("Config.ini without keys reads section \"-\"")
            << QByteArray("[Version]\n") << QByteArray("[-]\nLang=N\n") << "N" << std::optional<int>(4);
        QTest::newRow("empty Lang") << config << QByteArray("[Mirvo-2.1]\nLang=\n") << ""
                                    << std::optional<int>();
        QTest::newRow("binary junk files")
            << QByteArray("\x00\xFF[Version\x00", 10) << QByteArray("\xFE\xFF\x00\x01", 4) << "DK"
            << std::optional<int>(1);
    }
    void languageFromTheSetupFiles()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, sls);
        QFETCH(QString, code);
        QFETCH(std::optional<int>, number);
        // Config.ini goes to the first folder and Sls.ini to the second, in the order
        // selectLanguage takes them.
        QTemporaryDir program;
        QTemporaryDir common;
        if (!config.isNull())
            writeFile(program.filePath(QStringLiteral("Config.ini")), config);
        if (!sls.isNull())
            writeFile(common.filePath(QStringLiteral("Sls.ini")), sls);
        const LanguageChoice choice = selectLanguage(program.path(), common.path());
        QCOMPARE(choice.code, code);
        QCOMPARE(choice.number, number);
    }

    // For languages 1, 3 and 4, every used number must have text, and 51 and 0 none. Each entry of
    // defaultTexts must then read back unchanged from the test database.
    void everyUsedTextExistsInEachLanguage()
    {
        TestDatabase testDb;
        Connection connection;
        testDb.open(connection);
        for (const int language : { 1, 3, 4 }) {
            TextTable table;
            table.open(connection.database(), language);
            for (const int number : usedTextNumbers())
                QVERIFY2(!table.lookupText(number).isEmpty(),
                    qPrintable(QStringLiteral("language %1, text %2").arg(language).arg(number)));
            QCOMPARE(table.lookupText(51), QString());
            QCOMPARE(table.lookupText(0), QString());
        }
        for (const DefaultText &t : defaultTexts()) {
            TextTable table;
            table.open(connection.database(), t.language);
            QCOMPARE(table.lookupText(t.number), t.text);
        }
    }

    void languageTextsDiffer()
    {
        TestDatabase testDb;
        Connection connection;
        testDb.open(connection);
        TextTable danish;
        danish.open(connection.database(), 1);
        TextTable swedish;
        swedish.open(connection.database(), 3);
        QCOMPARE(danish.lookupText(13), QStringLiteral("&Opret / ret aftale"));
        // Swedish text 13 must not be a copy of the Danish one.
        QVERIFY(swedish.lookupText(13) != danish.lookupText(13));
    }

    void noLanguageSelectsNoRow_data()
    {
        QTest::addColumn<std::optional<int>>("language");
        QTest::newRow("null number") << std::optional<int>();
        // Language 2 has no rows in the test database, so it loads nothing, just like an empty
        // optional.
        QTest::newRow("number without rows") << std::optional<int>(2);
    }
    void noLanguageSelectsNoRow()
    {
        QFETCH(std::optional<int>, language);
        TestDatabase testDb;
        Connection connection;
        testDb.open(connection);
        TextTable table;
        table.open(connection.database(), language);
        QCOMPARE(table.rowCount(), 0);
        // Later numbers fall back to their built-in text.
        for (const int number : usedTextNumbers()) {
            if (number <= TextTable::lastDesignTextNumber)
                QCOMPARE(table.lookupText(number), QString());
        }
    }

    // Adds a second row for number 13 and a row with NULL text for 90. The first row of 13 must
    // still win, and NULL must read as an empty string.
    void firstRowOfADuplicatedNumberWins()
    {
        TestDatabase testDb;
        Connection connection;
        testDb.open(connection);
        insertText(connection.database(), 1, 13, QStringLiteral("second row"));
        insertText(connection.database(), 1, 90, QVariant(QMetaType(QMetaType::QString)));
        TextTable table;
        table.open(connection.database(), 1);
        QCOMPARE(table.lookupText(13), QStringLiteral("&Opret / ret aftale"));
        QCOMPARE(table.lookupText(90), QString());

        // An edited row stays the first, though PostgreSQL moves it on disk.
        QSqlQuery q(connection.database());
        // The added row is excluded by its text, so only the first row of number 13 is edited.
        QVERIFY(q.exec(QStringLiteral(
            "UPDATE T_Sprog SET Tekst = 'edited' WHERE Sprog = 1 AND Nr = 13 AND Tekst <> 'second row'")));
        table.open(connection.database(), 1);
        QCOMPARE(table.lookupText(13), QStringLiteral("edited"));
    }

    void failedQueryRaisesError()
    {
        QTemporaryDir dir;
        Connection connection;
        connection.createSqliteFile(dir.filePath(QStringLiteral("empty.db")));
        TextTable table;
        // A fresh SQLite file has no T_Sprog table, so the query in open fails and must throw
        // MirvoError.
        QVERIFY_THROWS_EXCEPTION(MirvoError, table.open(connection.database(), 1));
    }
};

// No widgets are needed, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
