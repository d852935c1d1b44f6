/*
 * Checks that appointment search filters by text and by date, pages through large result sets, and
 * keeps its index current. It covers text in the heading, the notes or the resource name, in any
 * case and with Danish letters, and it checks that wildcard characters are taken literally. It
 * also covers rows written by plain SQL and building the index on a database that was used without
 * one. Each test fills a fresh TestDatabase through Connection and the stores, then compares the
 * keys found, in order, against a fixed list.
 */
#include "data/appointmentlistmodel.h"
#include "data/appointmentsearch.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "data/searchindex.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// One fixture appointment; fillRows turns each into a 30-minute Appointment on the given day of
// March 2024.
struct Row
{
    const char *key;
    int day; // of March 2024
    int hour, minute;
    const char *subject;
    const char *notes;
    // Resource id for the row: 1 to 3 match the resources fillRows inserts, while 0 matches none
    // of them, so such rows can be found only by heading or notes.
    int mek;
};

// clang-format off
const Row rows[] = {
    { "{A1}", 4, 9, 0, "Eftersyn VW Golf", "Kunde: Hansen\r\n", 1 },
    { "{A2}", 4, 8, 0, "Dækskifte", "4 vinterdæk\r\n", 2 },
    { "{A3}", 5, 10, 0, "ØLBRYGNING", "", 0 },
    { "{A4}", 6, 12, 0, "Rabat 50%", "a_b", 3 },
    { "{A5}", 7, 12, 0, "Rabat 50 kr", "axb", 3 },
    { "{A6}", 8, 23, 30, "Syn", "Åbent hus", 2 },
    { "{A7}", 1, 0, 0, "Bremser", "", 1 },
};
// clang-format on

void fillRows(QSqlDatabase db)
{
    // The names give the resource-name cases something to hit, for example "bo" reaches {A2} and
    // {A6} through resource 2.
    ResourceStore resources(db);
    resources.insertResourceAs(1, QStringLiteral("Anne Holm"));
    resources.insertResourceAs(2, QStringLiteral("Bo Jensen"));
    resources.insertResourceAs(3, QStringLiteral("Lift 1"));
    AppointmentStore store(db);
    for (const Row &r : rows) {
        Appointment a;
        a.key = QString::fromLatin1(r.key);
        a.start = wallClock(QDate(2024, 3, r.day), QTime(r.hour, r.minute));
        a.end = a.start.addSecs(1800);
        a.heading = QString::fromUtf8(r.subject);
        a.notes = QString::fromUtf8(r.notes);
        a.resource = r.mek;
        store.insert(a);
    }
}

// Keeps the list's order, so the comparisons check the sort order as well as the members.
QStringList keysOf(const QList<Appointment> &list)
{
    QStringList keys;
    for (const Appointment &a : list)
        keys << a.key;
    return keys;
}

QStringList found(QSqlDatabase db, const AppointmentFilter &filter)
{
    // One page of 100 is more than the seven fixture rows, so one call returns every match.
    return keysOf(AppointmentSearch(db, filter).page(nullptr, 100));
}

// Waits for the rows the model's search reads on its own thread.
bool answered(const AppointmentListModel &model)
{
    // QTest::qWaitFor gives up after its default timeout and then returns false, which the
    // caller's QVERIFY reports.
    return QTest::qWaitFor([&] { return model.reading() == AppointmentListModel::Reading::Nothing; });
}

// Reads every page, as a view scrolled to the end asks for them.
void readAll(AppointmentListModel &model)
{
    // A failed QVERIFY here returns only from this helper, but the failure is still recorded
    // against the running test.
    QVERIFY(answered(model));
    while (model.canFetchMore()) {
        model.fetchMore();
        QVERIFY(answered(model));
    }
}

void exec(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    // The statement itself is the failure message, so a rejected SQL text shows up in the test
    // log.
    QVERIFY2(q.exec(statement), qPrintable(statement));
}

} // namespace

class TestAppointmentSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // Expected keys are ordered by start: {A7} on 1 March comes first, then {A2} at 08:00 before
    // {A1} at 09:00 on 4 March.
    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("keys");
        const QDate open;
        QTest::newRow("everything, by date and time")
            << "" << open << open << QStringList { "{A7}", "{A2}", "{A1}", "{A3}", "{A4}", "{A5}", "{A6}" };
        QTest::newRow("heading, other case") << "golf" << open << open << QStringList { "{A1}" };
        QTest::newRow("text") << "HANSEN" << open << open << QStringList { "{A1}" };
        // "dæk" occurs in both the heading and the notes of {A2}, yet the row is listed only once.
        QTest::newRow("heading and text of one row") << "dæk" << open << open << QStringList { "{A2}" };
        QTest::newRow("danish capitals") << "DÆKSKIFTE" << open << open << QStringList { "{A2}" };
        QTest::newRow("danish small for capitals") << "ølbrygning" << open << open << QStringList { "{A3}" };
        QTest::newRow("short danish term") << "øl" << open << open << QStringList { "{A3}" };
        QTest::newRow("one letter") << "å" << open << open << QStringList { "{A6}" };
        QTest::newRow("resource name") << "bo jensen" << open << open << QStringList { "{A2}", "{A6}" };
        QTest::newRow("short resource name") << "bo" << open << open << QStringList { "{A2}", "{A6}" };
        // No heading or notes contain "lift"; {A4} and {A5} match only through resource 3, "Lift
        // 1".
        QTest::newRow("resource or text") << "lift" << open << open << QStringList { "{A4}", "{A5}" };
        // If % were a LIKE wildcard, "Rabat 50 kr" in {A5} would match as well.
        QTest::newRow("percent taken literally") << "50%" << open << open << QStringList { "{A4}" };
        // If _ matched any character, the notes "axb" of {A5} would match as well.
        QTest::newRow("underscore taken literally") << "a_b" << open << open << QStringList { "{A4}" };
        // A glob or regular-expression reading would match rows here, for example "s?n" would
        // match "Syn" and "rabat.50" would match "Rabat 50"; taken literally they match nothing.
        QTest::newRow("star taken literally") << "*" << open << open << QStringList {};
        QTest::newRow("question mark taken literally") << "s?n" << open << open << QStringList {};
        QTest::newRow("bracket taken literally") << "[a-z]" << open << open << QStringList {};
        QTest::newRow("dot taken literally") << "rabat.50" << open << open << QStringList {};
        QTest::newRow("nothing matches") << "zebra" << open << open << QStringList {};
        // Both bounds are the same day, and the 09:00 start of {A1} still falls inside, so the
        // upper bound covers the whole of that day.
        QTest::newRow("one day, both ends included")
            << "" << QDate(2024, 3, 4) << QDate(2024, 3, 4) << QStringList { "{A2}", "{A1}" };
        // {A6} starts at 23:30 on 8 March and is still found from that date.
        QTest::newRow("from the last start's date")
            << "" << QDate(2024, 3, 8) << open << QStringList { "{A6}" };
        QTest::newRow("up to the first start's date")
            << "" << open << QDate(2024, 3, 1) << QStringList { "{A7}" };
        QTest::newRow("range and text") << "rabat" << QDate(2024, 3, 7) << open << QStringList { "{A5}" };
        QTest::newRow("range before every row") << "" << open << QDate(2024, 2, 29) << QStringList {};
        // A from date after the to date gives no rows; the bounds are not swapped.
        QTest::newRow("reversed range") << "" << QDate(2024, 3, 8) << QDate(2024, 3, 1) << QStringList {};
    }
    void filters()
    {
        QFETCH(QString, text);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, keys);
        TestDatabase file;
        Connection c;
        file.open(c);
        // A fresh file has no index. Creating it before fillRows lets the store's inserts go
        // through the index.
        QVERIFY(!hasSearchIndex(c.database()));
        ensureSearchIndex(c.database());
        fillRows(c.database());
        QVERIFY(hasSearchIndex(c.database()));
        // The braced list fills AppointmentFilter as text, from, to.
        QCOMPARE(found(c.database(), { text, from, to }), keys);
    }

    // Rows far past the first rows read in date order are found through the index, a page at a
    // time, none lost or repeated.
    void pagesFindRowsPastTheFirstScan()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlDatabase db = c.database();
        ensureSearchIndex(db);
        QVERIFY(db.transaction());
        AppointmentStore store(db);
        // The filler pushes the wanted rows beyond the number of rows the search reads first.
        const int filler = AppointmentSearch::scanFirst + 100;
        const int wanted = AppointmentListModel::pageSize + 10;
        for (int i = 0; i < filler + wanted; ++i) {
            Appointment a;
            a.key = QStringLiteral("{R%1}").arg(i, 6, 10, QLatin1Char('0'));
            // Ten rows per day at 08:00 to 17:00, so start order matches i. The six-digit keys
            // also sort in i order.
            a.start = wallClock(QDate(2020, 1, 1).addDays(i / 10), QTime(8 + i % 10, 0));
            a.end = a.start.addSecs(600);
            // Every tenth row after the filler is wanted, the rest fill the dates in between.
            const bool hit = i >= filler && (i - filler) % 10 == 0;
            a.heading = hit ? QStringLiteral("Kunde Jørgensen") : QStringLiteral("Opgave %1").arg(i);
            store.insert(a);
        }
        QVERIFY(db.commit());

        AppointmentListModel model(db, RegionalSettings::danish());
        model.search({ QStringLiteral("JØRGENSEN"), {}, {} });
        QVERIFY(model.isSearching());
        QVERIFY(answered(model));
        // All hits arrive with the first answer, and reading every further page adds none, so
        // nothing is repeated.
        QCOMPARE(model.rowCount(), (wanted + 9) / 10);
        readAll(model);
        QCOMPARE(model.rowCount(), (wanted + 9) / 10);

        model.search({ QStringLiteral("opgave"), {}, {} });
        QVERIFY(answered(model));
        // "opgave" matches every non-hit row, so the first answer fills exactly one page and
        // readAll brings in the rest.
        QCOMPARE(model.rowCount(), AppointmentListModel::pageSize);
        readAll(model);
        QCOMPARE(model.rowCount(), filler + wanted - (wanted + 9) / 10);
        for (int row = 1; row < model.rowCount(); ++row) {
            const Appointment &before = model.appointmentAt(row - 1);
            const Appointment &here = model.appointmentAt(row);
            // Strict order by start, then by key, also proves that no row appears twice.
            QVERIFY(before.start < here.start || (before.start == here.start && before.key < here.key));
        }
        // Reopening the plain list leaves search mode.
        model.reopen(0, 0);
        QVERIFY(!model.isSearching());
    }

    // Rows written by plain SQL, as an older copy of the program or a database tool writes them,
    // are found, changed and gone like the program's own.
    void rowsWrittenByPlainSqlAreFound()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlDatabase db = c.database();
        ensureSearchIndex(db);
        // The row is written without the store, so the index has to follow changes made directly
        // to Schedules.
        exec(db,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, MEK) "
                           "VALUES ('{P1}', '2024-03-09 10:00:00', '2024-03-09 11:00:00', 'Plain Zylinder', "
                           "'', 0, 0)"));
        QCOMPARE(found(db, { QStringLiteral("zylinder"), {}, {} }), QStringList { "{P1}" });
        exec(db,
            QStringLiteral("UPDATE Schedules SET SUBJECT = 'Plain Kardan', NOTES = 'Tandhjul' "
                           "WHERE KEYFIELD = '{P1}'"));
        // After the update the old heading no longer finds the row, while both new texts do.
        QCOMPARE(found(db, { QStringLiteral("zylinder"), {}, {} }), QStringList {});
        QCOMPARE(found(db, { QStringLiteral("kardan"), {}, {} }), QStringList { "{P1}" });
        QCOMPARE(found(db, { QStringLiteral("tandhjul"), {}, {} }), QStringList { "{P1}" });
        exec(db, QStringLiteral("DELETE FROM Schedules WHERE KEYFIELD = '{P1}'"));
        // After the delete the row is gone from search results as well.
        QCOMPARE(found(db, { QStringLiteral("kardan"), {}, {} }), QStringList {});
    }

    // A database used before the search was turned on gets its indexes then, holding the rows
    // written before; also while another copy's write holds the database for a moment.
    void aDatabaseGetsTheIndexWhenSearchIsTurnedOn_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("nobody holds it") << false;
        QTest::newRow("another copy writing") << true;
    }

    void aDatabaseGetsTheIndexWhenSearchIsTurnedOn()
    {
        QFETCH(bool, held);
        TestDatabase file;
        Connection other;
        // The other connection is opened first, so it can hold the database while c builds the
        // index.
        file.open(other);
        {
            Connection c;
            file.open(c);
            QSqlDatabase db = c.database();
            QVERIFY(!hasSearchIndex(db));
            // The inner connection fills rows while there is no index; those rows must appear once
            // the index is built later.
            fillRows(db);
            // Without the index the search is slower, never wrong.
            QCOMPARE(found(db, { QStringLiteral("hansen"), {}, {} }), QStringList { "{A1}" });
        }
        Connection c;
        file.open(c);
        // Opening a new connection does not create the index by itself.
        QVERIFY(!hasSearchIndex(c.database()));
        QSqlQuery hold(other.database());
        if (held) {
            // On PostgreSQL, an UPDATE that matches no row still opens a write transaction on
            // Schedules; on SQLite, BEGIN IMMEDIATE takes the write lock at once.
            const QStringList statements = file.isPostgres()
                ? QStringList { QStringLiteral("BEGIN"),
                      QStringLiteral("UPDATE Schedules SET SUBJECT = SUBJECT WHERE 1 = 0") }
                : QStringList { QStringLiteral("BEGIN IMMEDIATE") };
            for (const QString &statement : statements)
                QVERIFY(hold.exec(statement));
            // The rollback after 300 ms releases the hold, so ensureSearchIndex has to wait for it
            // rather than fail.
            QTimer::singleShot(300, [&hold] { hold.exec(QStringLiteral("ROLLBACK")); });
        }
        ensureSearchIndex(c.database());
        QVERIFY(hasSearchIndex(c.database()));
        // The rows written before the index existed are found through it.
        QCOMPARE(found(c.database(), { QStringLiteral("hansen"), {}, {} }), QStringList { "{A1}" });
        QCOMPARE(found(c.database(), { QStringLiteral("vinterdæk"), {}, {} }), QStringList { "{A2}" });
    }
};

QTEST_GUILESS_MAIN(TestAppointmentSearch)
#include "tst_appointmentsearch.moc"
