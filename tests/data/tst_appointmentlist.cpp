/*
 * Tests AppointmentListModel, which shows the Schedules rows of the resource range given to
 * `reopen`. It reads them in pages: while canFetchMore is true, fetchMore appends the next page.
 * Rows come ordered by resource, then key, and each `reopen` reads the table afresh, so writes
 * through another connection show up. `fill` inserts numbered rows per resource, and `fetchAll`
 * drains the pages. Further tests check the column titles and the text shown, and how showRemoval
 * applies the result of AppointmentConflicts::remove.
 */
#include "data/appointmentconflict.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "platform/guid.h"
#include "platform/regionalsettings.h"
#include "testsupport/testdatabase.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

namespace {

// `perResource` appointments on each of the resources 0..resources-1, in one transaction.
void fill(QSqlDatabase db, int resources, int perResource)
{
    // Inside a helper, QVERIFY only returns from `fill`; the failure is still recorded for the
    // running test.
    QVERIFY(db.transaction());
    AppointmentStore store(db);
    for (int mek = 0; mek < resources; ++mek) {
        for (int i = 0; i < perResource; ++i) {
            Appointment a;
            a.key = newGuid();
            // `i % 30` spreads the starts over 30 days from 15 January. Keys come from newGuid, so
            // every row has its own key.
            a.start = QDateTime(QDate(2024, 1, 15).addDays(i % 30), QTime(8, 0));
            a.end = a.start.addSecs(3600);
            // Headings such as "r1 #7" name the resource and the index.
            a.heading = QStringLiteral("r%1 #%2").arg(mek).arg(i);
            a.resource = mek;
            store.insert(a);
        }
    }
    QVERIFY(db.commit());
}

void fetchAll(AppointmentListModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
}

} // namespace

class TestAppointmentList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void listReadsPagesAsTheViewAsks()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        // Resources 1 and 2 each get 2,500 rows inside the range; resource 0 gets 2,500 outside
        // it.
        fill(c.database(), 3, 2500); // 5,000 rows in the range 1..2, 2,500 outside it
        AppointmentListModel model(c.database(), RegionalSettings::danish());
        model.reopen(1, 2);
        // The first read holds fewer than all 5,000 rows, so a page limit applies.
        QVERIFY(model.rowCount() < 5000);
        QVERIFY(model.rowCount() > 0);
        QVERIFY(model.canFetchMore());
        const int firstPage = model.rowCount();
        model.fetchMore();
        QVERIFY(model.rowCount() > firstPage);

        fetchAll(model);
        QCOMPARE(model.rowCount(), 5000);
        QVERIFY(!model.canFetchMore());
        QSet<QString> keys;
        for (int row = 0; row < model.rowCount(); ++row) {
            keys.insert(model.keyAt(row));
            if (row > 0) {
                const Appointment &before = model.appointmentAt(row - 1);
                const Appointment &here = model.appointmentAt(row);
                // The strict ordering by resource, then key, also shows that no row appears twice
                // at a page boundary.
                QVERIFY(before.resource < here.resource
                    || (before.resource == here.resource && before.key < here.key));
            }
        }
        QCOMPARE(keys.size(), 5000);
        QCOMPARE(model.appointmentAt(0).resource, 1);
        QCOMPARE(model.appointmentAt(4999).resource, 2);
    }

    void rangeBoundaries_data()
    {
        QTest::addColumn<int>("firstResource");
        QTest::addColumn<int>("lastResource");
        QTest::addColumn<int>("rows");
        // `fill(4, 3)` gives three rows to each of resources 0..3, so 1..3 gives 9 rows. A
        // reversed range reads nothing, but the model still reports the bounds as given.
        QTest::newRow("one resource") << 2 << 2 << 3;
        QTest::newRow("both ends included") << 1 << 3 << 9;
        QTest::newRow("past the highest") << 4 << 6 << 0;
        QTest::newRow("reversed") << 3 << 1 << 0;
        QTest::newRow("every resource") << 0 << 3 << 12;
    }
    void rangeBoundaries()
    {
        QFETCH(int, firstResource);
        QFETCH(int, lastResource);
        QFETCH(int, rows);
        TestDatabase file;
        Connection c;
        file.open(c);
        fill(c.database(), 4, 3);
        AppointmentListModel model(c.database(), RegionalSettings::danish());
        model.reopen(firstResource, lastResource);
        fetchAll(model);
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.firstResource(), firstResource);
        QCOMPARE(model.lastResource(), lastResource);
    }

    void pageBoundaryIsNotLostOrRepeated()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        // Exactly one full page; the test checks that the later, empty page neither adds rows nor
        // leaves canFetchMore true.
        fill(c.database(), 1, AppointmentListModel::pageSize);
        AppointmentListModel model(c.database(), RegionalSettings::danish());
        model.reopen(0, 0);
        QCOMPARE(model.rowCount(), AppointmentListModel::pageSize);
        fetchAll(model); // the page after a full page is empty
        QCOMPARE(model.rowCount(), AppointmentListModel::pageSize);
        QVERIFY(!model.canFetchMore());
    }

    void columnsShowTheRow()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        Appointment a;
        a.key = QStringLiteral("{K}");
        a.start = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        a.end = QDateTime(QDate(2024, 3, 5), QTime(9, 45));
        a.heading = QStringLiteral("Bremser \"for\"");
        a.notes = QStringLiteral("For og bag\r\n");
        a.colour = -16777216;
        a.resource = 2;
        AppointmentStore(c.database()).insert(a);
        AppointmentListModel model(c.database(), RegionalSettings::danish());
        model.reopen(2, 2);
        QCOMPARE(model.columnCount(), 9);
        QStringList titles;
        QStringList values;
        for (int col = 0; col < model.columnCount(); ++col) {
            titles.append(model.headerData(col, Qt::Horizontal).toString());
            values.append(model.data(model.index(0, col)).toString());
        }
        QCOMPARE(titles,
            (QStringList { "KEYFIELD", "STARTTIME", "ENDTIME", "SUBJECT", "NOTES", "COLOR", "IMAGE",
                "CAPTION", "MEK" }));
        QCOMPARE(values,
            (QStringList { "{K}", "05-03-2024 08:30", "05-03-2024 09:45", "Bremser \"for\"", "For og bag\r\n",
                "-16777216", "", "", "2" }));
    }

    // A row deleted as the list deletes it (by its key, as read) leaves the list, and only it.
    void removeRowDeletesThatAppointmentOnly()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        fill(c.database(), 2, 3);
        AppointmentListModel model(c.database(), RegionalSettings::danish());
        model.reopen(0, 1);
        // `fill(2, 3)` gives six rows; keys 4 and 5 are captured before the removal to check the
        // shift afterwards.
        const QString removed = model.keyAt(4);
        const QString next = model.keyAt(5);
        const auto neverAsked = [](StoredRow) -> ConflictChoice {
            [] { QFAIL("asked"); }();
            return ConflictChoice::Theirs;
        };
        model.showRemoval(4, AppointmentConflicts(c.database()).remove(model.appointmentAt(4), neverAsked));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.keyAt(4), next);
        AppointmentStore store(c.database());
        QVERIFY(!store.findByKey(removed));
        QVERIFY(store.findByKey(next));
        model.showRemoval(5, std::nullopt); // past the end: nothing happens
        QCOMPARE(model.rowCount(), 5);

        // Re-reading confirms that the database itself now holds five rows, not only the model.
        model.reopen(0, 1);
        QCOMPARE(model.rowCount(), 5);
    }

    // "Opdater" and every re-read: what another copy saved, changed or deleted shows up.
    void aReReadShowsWhatAnotherCopyWrote()
    {
        TestDatabase file;
        Connection here;
        file.open(here);
        Connection elsewhere;
        file.open(elsewhere);
        AppointmentListModel model(here.database(), RegionalSettings::danish());
        model.reopen(0, 3);
        QCOMPARE(model.rowCount(), 0);

        AppointmentStore other(elsewhere.database());
        Appointment a;
        a.start = QDateTime(QDate(2024, 1, 15), QTime(8, 0));
        a.end = a.start.addSecs(1800);
        a.heading = QStringLiteral("saved elsewhere");
        a.resource = 1;
        // A save with no key creates the row and returns its new key; `save(key, a)` below updates
        // that row.
        const QString key = other.save(std::nullopt, a);
        model.reopen(0, 3);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.appointmentAt(0).heading, QStringLiteral("saved elsewhere"));

        a.heading = QStringLiteral("changed elsewhere");
        a.resource = 2;
        other.save(key, a);
        model.reopen(0, 3);
        QCOMPARE(model.appointmentAt(0).heading, QStringLiteral("changed elsewhere"));
        QCOMPARE(model.appointmentAt(0).resource, 2);
        QCOMPARE(
            AppointmentStore(here.database()).findByKey(key)->heading, QStringLiteral("changed elsewhere"));

        other.remove(key);
        model.reopen(0, 3);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!AppointmentStore(here.database()).findByKey(key));
    }
};

QTEST_GUILESS_MAIN(TestAppointmentList)
#include "tst_appointmentlist.moc"
