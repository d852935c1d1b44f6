/*
 * Checks how OpeningHoursRow reads and writes the fourteen opening-hour texts of the Settings
 * table, each test on a fresh TestDatabase opened through its own Connection. The texts travel as
 * one QStringList in column order, two per day from MandagFra to SondagTil, so index 2*day is a
 * day's first column and 2*day+1 its second (index 3 is TirsdagTil, index 10 LordagFra). The tests
 * cover the row a new database holds, texts stored exactly as given, an empty table, NULL columns,
 * writing only the texts changed over a row another workstation changed, and a table with two
 * rows, where only the first is read and written.
 */
#include "data/connection.h"
#include "data/openinghoursrow.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Counts the Settings rows, so a test can see that a write updated the existing row rather than
// adding one.
int settingsRows(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM Settings"));
    q.next();
    return q.value(0).toInt();
}

// Fills all seven days, weekend included, with 09:00 and 17:00: fourteen texts in the column order
// that readTimes and writeTimes use.
QStringList weekdaysNineToFive()
{
    QStringList texts;
    for (int day = 0; day < 7; ++day)
        texts << QStringLiteral("09:00") << QStringLiteral("17:00");
    return texts;
}

} // namespace

class TestOpeningHoursRow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // A new database's row has Monday's pair 08:00/16:00 at indices 0 and 1, Friday's 08:00/16:00
    // at 8 and 9, and 00:00 for Saturday and Sunday at 10 to 13; columnNames lists the columns in
    // that same order.
    void readsTheNewDatabasesRowInColumnOrder()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        const QStringList texts = OpeningHoursRow(c.database()).readTimes();
        QCOMPARE(texts.size(), 14);
        QCOMPARE(texts.mid(0, 2), (QStringList { "08:00", "16:00" }));
        QCOMPARE(texts.mid(8, 6), (QStringList { "08:00", "16:00", "00:00", "00:00", "00:00", "00:00" }));
        QCOMPARE(OpeningHoursRow::columnNames().first(), QStringLiteral("MandagFra"));
        QCOMPARE(OpeningHoursRow::columnNames().last(), QStringLiteral("SondagTil"));
    }

    void textsAreStoredExactlyAsTyped()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        OpeningHoursRow row(c.database());
        QStringList texts = weekdaysNineToFive();
        texts[0] = QStringLiteral("08:15"); // not on the list
        texts[1] = QStringLiteral(" 8:00 ");
        // Quotes, a semicolon and a double dash must come back unchanged, like the padded " 8:00 "
        // and the non-ASCII ø at index 13.
        texts[2] = QStringLiteral("it's \"late\"; --");
        texts[3] = QString(); // cleared
        texts[13] = QStringLiteral("kl. 17 ø");
        row.writeTimes(texts);
        // A null QString written at index 3 reads back as the empty text, so the expected list
        // holds the empty text there.
        texts[3] = QStringLiteral("");
        QCOMPARE(row.readTimes(), texts);
        // Writing over the existing row must not add a second one.
        QCOMPARE(settingsRows(c.database()), 1);

        QSqlQuery q(c.database());
        QVERIFY(q.exec(QStringLiteral("SELECT TirsdagTil FROM Settings")) && q.next());
        QVERIFY(!q.value(0).isNull()); // a cleared field is an empty text, not NULL
    }

    void emptyTableReadsEmptyTextsAndWriteAddsTheRow()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlQuery q(c.database());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Settings")));
        OpeningHoursRow row(c.database());
        // With no row at all, reading does not fail: each of the 14 texts reads as an empty text.
        QCOMPARE(row.readTimes(), QStringList(14, QString()));
        row.writeTimes(weekdaysNineToFive());
        QCOMPARE(settingsRows(c.database()), 1);
        QCOMPARE(row.readTimes(), weekdaysNineToFive());
        // The first write inserted the row; a second write updates it, so the count stays at 1.
        row.writeTimes(weekdaysNineToFive());
        QCOMPARE(settingsRows(c.database()), 1);
    }

    void nullValuesReadAsEmptyTexts()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlQuery q(c.database());
        QVERIFY(q.exec(QStringLiteral("UPDATE Settings SET LordagFra = NULL")));
        const QStringList texts = OpeningHoursRow(c.database()).readTimes();
        // The NULL in LordagFra (index 10) reads as an empty text, while LordagTil at index 11
        // keeps the new database's 00:00.
        QCOMPARE(texts.at(10), QString());
        QCOMPARE(texts.at(11), QStringLiteral("00:00"));
    }

    void onlyTheChangedTimesAreWritten_data()
    {
        // Each row gives the index typed over here, whether a Settings row exists beforehand, and
        // the texts expected afterwards. In the first row index 9 becomes 15:00 here while
        // MandagFra is set to 07:00 meanwhile; both changes must survive.
        QTest::addColumn<int>("changedHere"); // a column index, -1 for none
        QTest::addColumn<QString>("before"); // the row before: "stored" or "none"
        QTest::addColumn<QStringList>("expected");
        QStringList fridayHere = weekdaysNineToFive();
        fridayHere[0] = QStringLiteral("07:00"); // Monday, stored by another workstation meanwhile
        fridayHere[9] = QStringLiteral("15:00");
        QStringList untouched = weekdaysNineToFive();
        untouched[0] = QStringLiteral("07:00");
        QTest::newRow("Friday here, Monday meanwhile") << 9 << "stored" << fridayHere;
        QTest::newRow("nothing here") << -1 << "stored" << untouched;
        QStringList whole = weekdaysNineToFive();
        whole[9] = QStringLiteral("15:00");
        QTest::newRow("an empty table gets the whole row") << 9 << "none" << whole;
    }
    void onlyTheChangedTimesAreWritten()
    {
        QFETCH(int, changedHere);
        QFETCH(QString, before);
        QFETCH(QStringList, expected);
        TestDatabase file;
        Connection c;
        file.open(c);
        OpeningHoursRow row(c.database());
        QSqlQuery q(c.database());
        // With no row there is nothing another workstation could have changed, so the whole typed
        // list must end up stored.
        if (before == QLatin1String("none"))
            QVERIFY(q.exec(QStringLiteral("DELETE FROM Settings")));
        else
            row.writeTimes(weekdaysNineToFive());
        const QStringList shown = weekdaysNineToFive();
        QStringList typed = shown;
        if (changedHere >= 0)
            typed[changedHere] = QStringLiteral("15:00");
        // Stands for another workstation storing MandagFra between this screen's read (shown) and
        // the save.
        if (before != QLatin1String("none"))
            QVERIFY(q.exec(QStringLiteral("UPDATE Settings SET MandagFra = '07:00'")));

        // Only the indices where typed differs from shown may be written, e.g. just index 9 in the
        // first row, leaving the 07:00 stored meanwhile in place; with nothing changed the stored
        // row stays as it is.
        row.writeChangedTimes(shown, typed);

        QCOMPARE(row.readTimes(), expected);
        QCOMPARE(settingsRows(c.database()), 1);
    }

    // With two Settings rows, reads and writes go to the first one, the row a new database held,
    // and never to the row added later.
    void firstRowIsTheOldestAndTheOnlyOneWritten()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlQuery q(c.database());
        // This later row must come through every write below still holding its text.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Settings (MandagFra) VALUES ('later row')")));
        OpeningHoursRow row(c.database());
        QCOMPARE(row.readTimes().first(), QStringLiteral("08:00"));

        // Writing moves a row on PostgreSQL's disk; the first row stays the first all the same.
        QStringList texts = weekdaysNineToFive();
        for (const QString &monday : { QStringLiteral("09:30"), QStringLiteral("10:00") }) {
            texts[0] = monday;
            row.writeTimes(texts);
            QCOMPARE(row.readTimes(), texts);
        }
        // Both rows remain, and the later one still holds 'later row' exactly once.
        QCOMPARE(settingsRows(c.database()), 2);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Settings WHERE MandagFra = 'later row'"))
            && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOpeningHoursRow)
#include "tst_openinghoursrow.moc"
