/*
 * Tests the store for repeating bookings against a fresh database for each slot. Each test makes a
 * series through SeriesStore, starting from a fixed first Tuesday, and then changes, splits,
 * deletes or extends it. It reads back the appointment rows, their occurrence links and the stored
 * rule. Most tests take a snapshot of the four series tables before a change, apply the change's
 * reversal and expect the same snapshot back. init opens a new database file and makes the series
 * tables before every slot, and cleanup drops the connection before the file.
 */
#include "data/appointmentstore.h"
#include "data/bookingdetailsstore.h"
#include "data/connection.h"
#include "data/customerprivacy.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/resourcestore.h"
#include "data/seriesrows.h"
#include "data/seriesstore.h"
#include "data/seriestables.h"
#include "data/servicestore.h"
#include "data/sqlvalues.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <map>

namespace {

// Tuesday 16 June 2026, 10:00, an hour every week.
const QDateTime firstStart = wallClock(QDate(2026, 6, 16), QTime(10, 0));
// This is the "today" passed to create, so the horizon is counted from it. It lies before the
// first start, so every occurrence is still to come.
const QDate beforeStart(2026, 6, 10);

// Gives the start of occurrence n, counting from 0, optionally at another time on that day. For
// example, week(3) is 21 days after firstStart.
QDateTime week(int n, QTime time = QTime(10, 0))
{
    return wallClock(firstStart.date().addDays(7 * n), time);
}

// Builds the series that every test starts from: one hour (3600 seconds) on resource 2 from
// firstStart, with the given rule and fixed heading, notes and colour.
Series weekly(const QString &rrule = QStringLiteral("FREQ=WEEKLY"))
{
    Series s;
    s.rule.rrule = rrule;
    s.rule.start = firstStart;
    s.length = 3600;
    s.resource = 2;
    s.heading = QStringLiteral("Fysioterapi");
    s.notes = QStringLiteral("Ryg\r\n");
    s.colour = 255;
    return s;
}

// Every row of the four tables a series touches, as text, sorted: equal snapshots are equal
// databases.
QStringList snapshot(QSqlDatabase db)
{
    // Each row becomes its table name followed by its columns, joined with '|'. NULL is spelled
    // out so that it differs from an empty string.
    QStringList rows;
    for (const QString &table : { QStringLiteral("Schedules"), QStringLiteral("ScheduleSeries"),
             QStringLiteral("ScheduleOccurrences"), QStringLiteral("ScheduleSeriesDay") }) {
        QSqlQuery q(db);
        // A failing query returns its error text as the only row, so a comparison fails visibly
        // instead of matching an empty snapshot.
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            return { q.lastError().text() };
        while (q.next()) {
            QStringList values { table };
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    // Sorting removes any dependence on the order in which the database returns rows.
    rows.sort();
    return rows;
}

// The appointment rows by start.
std::map<QDateTime, Appointment> rowsByStart(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT %1 FROM Schedules").arg(appointmentColumns()));
    std::map<QDateTime, Appointment> rows;
    while (q.next()) {
        const Appointment a = appointmentFromQuery(q);
        // emplace does not replace, so if two rows share a start only the first one read is kept.
        rows.emplace(a.start, a);
    }
    return rows;
}

// Counts occurrence links in one state. The state is bound as its integer value.
int linkCount(QSqlDatabase db, OccurrenceState state)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ScheduleOccurrences WHERE STATE = ?"));
    q.addBindValue(int(state));
    q.exec();
    q.next();
    return q.value(0).toInt();
}

QString seriesKeyOf(const SeriesChange &change)
{
    // Reads the key from the first series row that the change writes; after create this is the new
    // series.
    return change.series.front().after->key;
}

// What the series' customer, kind and status do to its occurrences.
enum class DetailsStep
{
    Made, // the series made with a customer, a kind and "Bekræftet"
    OnlyThis, // week 2 alone set to "Udeblevet"
    OnlyThisThenAll, // that, then "Mødt" for all from today
    Extended, // the horizon passed two more Tuesdays
};

// The status numbers of weeks 0 to 5 and of the two after the first horizon (104, 105), "-" for
// a week without a row, and whether every row there has the series' customer and kind.
QString statusesOf(QSqlDatabase db, int customer, int service)
{
    const std::map<QDateTime, Appointment> rows = rowsByStart(db);
    QString statuses;
    // Weeks 104 and 105 lie past the first horizon, so a '-' there means the extension has not
    // made them yet.
    for (const int n : { 0, 1, 2, 3, 4, 5, 104, 105 }) {
        const auto row = rows.find(week(n));
        if (row == rows.end()) {
            statuses += QLatin1Char('-');
            continue;
        }
        // The details are read per row from BookingDetailsStore, not from the appointment itself.
        const BookingDetails details = BookingDetailsStore(db).find(row->second.key);
        if (details.customer != customer || details.service != service)
            return QStringLiteral("week %1 without the customer or kind").arg(n);
        // Writes one digit per week. For example, "113111--" means week 2 has a different status
        // and the two weeks past the horizon have no row.
        statuses += QString::number(int(details.status));
    }
    return statuses;
}

} // namespace

// Registers the enum so it can serve as a QTest data column.
Q_DECLARE_METATYPE(DetailsStep)

class TestSeriesStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }
    void init();
    void cleanup();

    void tablesMadeWhenTurnedOn();
    void tablesWaitForAHeldDatabase();
    void createMakesRowsUpToTheHorizon_data();
    void createMakesRowsUpToTheHorizon();
    void createTakesTheFirstRow();
    void changeAllKeepsExceptions();
    void changeAllLeavesThePast();
    void changeFollowingSplits_data();
    void changeFollowingSplits();
    void changeOneBackToTheSeries();
    void deleteFollowingAndAll();
    void extensionOnceADay();
    void seriesFollowTheirResource();
    void detailsCarryToOccurrences_data();
    void detailsCarryToOccurrences();
    void removedCustomerLeavesTheSeries();
    void erasedCustomerLeavesNoTraceInTheSeries_data();
    void erasedCustomerLeavesNoTraceInTheSeries();

private:
    // Gives the database of the connection that init opened. It is valid only between init and
    // cleanup.
    QSqlDatabase db() const { return m_connection->database(); }

    std::unique_ptr<TestDatabase> m_file;
    std::unique_ptr<Connection> m_connection;
};

void TestSeriesStore::init()
{
    m_file = std::make_unique<TestDatabase>();
    m_connection = std::make_unique<Connection>();
    m_file->open(*m_connection);
    // The tables are made here so every slot starts with them; tablesMadeWhenTurnedOn opens a file
    // of its own to see them absent.
    ensureSeriesTables(db());
}

void TestSeriesStore::cleanup()
{
    // The connection is reset before the file it was opened on.
    m_connection.reset();
    m_file.reset();
}

void TestSeriesStore::tablesMadeWhenTurnedOn()
{
    TestDatabase file;
    Connection c;
    file.open(c);
    QVERIFY(!hasSeriesTables(c.database()));
    ensureSeriesTables(c.database());
    QVERIFY(hasSeriesTables(c.database()));
    // A second call must succeed on existing tables. Fresh tables have no extended day recorded
    // yet.
    ensureSeriesTables(c.database());
    QCOMPARE(SeriesRows(c.database()).extendedDay(), QString());
}

void TestSeriesStore::tablesWaitForAHeldDatabase()
{
    // GIVEN another connection holding the file for a moment, as the day's backup or another
    // copy's write does
    TestDatabase file;
    if (file.isPostgres())
        QSKIP("a PostgreSQL table is made beside what other connections hold");
    Connection mine;
    Connection other;
    file.open(mine);
    file.open(other);
    QSqlQuery hold(other.database());
    // BEGIN IMMEDIATE makes the other connection take the write lock. The timer rolls it back
    // after 300 ms, but only if events are processed while ensureSeriesTables waits.
    QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QTimer::singleShot(300, [&hold] { hold.exec(QStringLiteral("ROLLBACK")); });
    // WHEN repeating bookings are turned on, THEN the tables are made once it lets go
    ensureSeriesTables(mine.database());
    QVERIFY(hasSeriesTables(mine.database()));
}

void TestSeriesStore::createMakesRowsUpToTheHorizon_data()
{
    QTest::addColumn<QString>("rrule");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("nextDue");
    // Two years from 10 June 2026: the last Tuesday before 10 June 2028 is 6 June.
    QTest::newRow("weekly, two years") << "FREQ=WEEKLY" << 104 << week(103) << week(104);
    // With COUNT or UNTIL the series ends inside the horizon, so there is no next due time.
    QTest::newRow("after 8 times") << "FREQ=WEEKLY;COUNT=8" << 8 << week(7) << QDateTime();
    // An UNTIL at 23:59:59 keeps that day's occurrence, so weeks 0 to 3 give four rows.
    QTest::newRow("until a day, that day included")
        << "FREQ=WEEKLY;UNTIL=20260707T235959" << 4 << week(3) << QDateTime();
    // Daily gives 725 rows. The last is the day before the horizon day, and that day itself is the
    // next due, so the horizon is excluded.
    QTest::newRow("daily, two years") << "FREQ=DAILY" << 725 << wallClock(QDate(2028, 6, 9), QTime(10, 0))
                                      << wallClock(QDate(2028, 6, 10), QTime(10, 0));
}

void TestSeriesStore::createMakesRowsUpToTheHorizon()
{
    QFETCH(QString, rrule);
    QFETCH(int, rows);
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, nextDue);

    const Series series = weekly(rrule);
    const SeriesChange change = SeriesStore(db()).create(series, beforeStart);
    // The change holds one appointment entry for each row made.
    QCOMPARE(int(change.appointments.size()), rows);
    const std::map<QDateTime, Appointment> stored = rowsByStart(db());
    QCOMPARE(int(stored.size()), rows);
    QCOMPARE(stored.begin()->first, firstStart);
    QCOMPARE(stored.rbegin()->first, last);
    const QString key = seriesKeyOf(change);
    SeriesStore store(db());
    for (const auto &[start, row] : stored) {
        // Each stored row must be exactly what the series makes for its start.
        QVERIFY(series.makes(row, start));
        const std::optional<OccurrenceLink> link = store.occurrenceOf(row.key);
        QVERIFY(link);
        QCOMPARE(link->seriesKey, key);
        // Nothing has moved, so each recurrence id equals the row's start.
        QCOMPARE(link->recurrenceId, start);
        QCOMPARE(link->state, OccurrenceState::Regular);
    }
    const std::optional<Series> found = store.find(key);
    QVERIFY(found);
    QCOMPARE(found->rule.rrule, rrule);
    QCOMPARE(found->rule.start, firstStart);
    QCOMPARE(found->nextDue.value_or(QDateTime()), nextDue);

    // Undone, nothing is left.
    SeriesRows(db()).apply(change.reversed());
    QVERIFY(rowsByStart(db()).empty());
    QVERIFY(!store.find(key));
}

void TestSeriesStore::createTakesTheFirstRow()
{
    // An existing booking an hour before the first start, offered as the row the series takes
    // over.
    Appointment booked = weekly().occurrence(firstStart.addSecs(-3600));
    booked.key = QStringLiteral("{BOOKED}");
    booked.heading = QStringLiteral("Typed once");
    AppointmentStore(db()).insert(booked);

    SeriesStore(db()).create(weekly(QStringLiteral("FREQ=WEEKLY;COUNT=3")), beforeStart, booked.key);
    const std::map<QDateTime, Appointment> stored = rowsByStart(db());
    // The booked row becomes the first occurrence and keeps its key, so COUNT=3 gives three rows,
    // not four.
    QCOMPARE(int(stored.size()), 3);
    QCOMPARE(stored.at(firstStart).key, booked.key);
    // The typed heading is replaced by the series' heading.
    QCOMPARE(stored.at(firstStart).heading, QStringLiteral("Fysioterapi"));
}

// One occurrence moved and one deleted in this copy, one changed and one deleted by an older
// copy that knows nothing of series: changing the heading of all leaves the four as they are.
void TestSeriesStore::changeAllKeepsExceptions()
{
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(weekly(), beforeStart));
    std::map<QDateTime, Appointment> rows = rowsByStart(db());

    Appointment moved = rows.at(week(1));
    // Moved to 14:00 the same day; changeOne records it as a Changed link and deleteOne records
    // week 2 as Deleted.
    moved.start = week(1, QTime(14, 0));
    moved.end = week(1, QTime(15, 0));
    store.changeOne(key, week(1), moved);
    store.deleteOne(key, week(2));
    // AppointmentStore writes rows directly without touching the links.
    AppointmentStore older(db());
    Appointment olderEdit = rows.at(week(3));
    olderEdit.notes = QStringLiteral("Changed by an older copy\r\n");
    older.update(olderEdit.key, olderEdit);
    older.remove(rows.at(week(4)).key);
    const QStringList before = snapshot(db());

    Series values = weekly();
    values.heading = QStringLiteral("Genoptræning");
    const SeriesChange change = store.changeAll(key, values, beforeStart);

    rows = rowsByStart(db());
    // The 104 rows lose week 2 to deleteOne and week 4 to the direct removal, leaving 102.
    QCOMPARE(int(rows.size()), 102);
    QCOMPARE(rows.at(week(1, QTime(14, 0))).heading, QStringLiteral("Fysioterapi"));
    QVERIFY(!rows.contains(week(1)));
    QVERIFY(!rows.contains(week(2)));
    // The direct edit to week 3 is not overwritten; it keeps both its notes and the old heading.
    QCOMPARE(rows.at(week(3)).notes, olderEdit.notes);
    QCOMPARE(rows.at(week(3)).heading, QStringLiteral("Fysioterapi"));
    QVERIFY(!rows.contains(week(4)));
    for (const int n : { 0, 5, 50, 103 })
        QCOMPARE(rows.at(week(n)).heading, QStringLiteral("Genoptræning"));
    // changeAll counts the direct edit and removal as exceptions too, so there are two Changed and
    // two Deleted links.
    QCOMPARE(linkCount(db(), OccurrenceState::Changed), 2);
    QCOMPARE(linkCount(db(), OccurrenceState::Deleted), 2);
    // Only the regular rows were written, each in its own row.
    QCOMPARE(int(change.appointments.size()), 100);
    for (const AppointmentChange &c : change.appointments)
        QCOMPARE(c.before->key, c.after->key);

    SeriesRows(db()).apply(change.reversed());
    QCOMPARE(snapshot(db()), before);
}

void TestSeriesStore::changeAllLeavesThePast()
{
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(weekly(), beforeStart));
    const std::map<QDateTime, Appointment> rowsBefore = rowsByStart(db());
    const QStringList before = snapshot(db());

    // On Wednesday 1 July, three occurrences lie behind.
    const QDate today(2026, 7, 1);
    Series values = weekly();
    values.heading = QStringLiteral("Genoptræning");
    const SeriesChange change = store.changeAll(key, values, today);

    // The rows keep their keys; the three weeks the horizon moved since are made too.
    const std::map<QDateTime, Appointment> rows = rowsByStart(db());
    // The horizon counted from the new today has passed three more Tuesdays, weeks 104 to 106, so
    // there are 107 rows.
    QCOMPARE(int(rows.size()), 107);
    for (const auto &[start, row] : rows) {
        if (rowsBefore.contains(start))
            QCOMPARE(row.key, rowsBefore.at(start).key);
        QCOMPARE(
            row.heading, start < week(3) ? QStringLiteral("Fysioterapi") : QStringLiteral("Genoptræning"));
    }
    const std::optional<Series> old = store.find(key);
    // The old series now ends at the last second of the day before today, and has no next due
    // time.
    QCOMPARE(old->rule.rrule, QStringLiteral("FREQ=WEEKLY;UNTIL=20260630T235959"));
    QVERIFY(!old->nextDue);
    const std::optional<OccurrenceLink> future = store.occurrenceOf(rows.at(week(3)).key);
    // From week 3 on, rows link to a new series that starts at week 3 and carries the new values.
    QVERIFY(future->seriesKey != key);
    const std::optional<Series> next = store.find(future->seriesKey);
    QCOMPARE(next->rule.start, week(3));
    QCOMPARE(next->heading, QStringLiteral("Genoptræning"));
    QCOMPARE(store.occurrenceOf(rows.at(week(2)).key)->seriesKey, key);

    SeriesRows(db()).apply(change.reversed());
    QCOMPARE(snapshot(db()), before);
}

void TestSeriesStore::changeFollowingSplits_data()
{
    QTest::addColumn<QString>("rrule");
    QTest::addColumn<QString>("oldRule");
    QTest::addColumn<QString>("newRule");
    QTest::addColumn<int>("rows");
    // The old part ends at the last second of the day before week 3, and the new part keeps no
    // end.
    QTest::newRow("no end") << "FREQ=WEEKLY"
                            << "FREQ=WEEKLY;UNTIL=20260706T235959"
                            << "FREQ=WEEKLY" << 104;
    // A COUNT of 10 is shared between the parts, 3 before the cut and 7 after.
    QTest::newRow("after 10 times") << "FREQ=WEEKLY;COUNT=10"
                                    << "FREQ=WEEKLY;COUNT=3"
                                    << "FREQ=WEEKLY;COUNT=7" << 10;
    // The new part keeps the original UNTIL; the old part ends the day before week 3.
    QTest::newRow("until a day") << "FREQ=WEEKLY;UNTIL=20260818T235959"
                                 << "FREQ=WEEKLY;UNTIL=20260706T235959"
                                 << "FREQ=WEEKLY;UNTIL=20260818T235959" << 10;
}

// "Denne og fremtidige" from the fourth occurrence, an hour later: the rows keep their keys.
void TestSeriesStore::changeFollowingSplits()
{
    QFETCH(QString, rrule);
    QFETCH(QString, oldRule);
    QFETCH(QString, newRule);
    QFETCH(int, rows);

    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(weekly(rrule), beforeStart));
    const std::map<QDateTime, Appointment> rowsBefore = rowsByStart(db());
    const QStringList before = snapshot(db());

    // The rule as the dialog shows it, from the series' first start, at the new time.
    Series values = weekly(rrule);
    // The dialog gives the rule from the series' first start. Only the new time is taken, and the
    // new series starts at week 3 at 11:00.
    values.rule.start = week(0, QTime(11, 0));
    const SeriesChange change = store.changeFollowing(key, week(3), values, beforeStart);

    const std::map<QDateTime, Appointment> after = rowsByStart(db());
    QCOMPARE(int(after.size()), rows);
    QCOMPARE(after.at(week(2)).key, rowsBefore.at(week(2)).key);
    // Week 3 is moved to 11:00 but keeps its key, and so does the last row, so rows are updated
    // and not remade.
    QCOMPARE(after.at(week(3, QTime(11, 0))).key, rowsBefore.at(week(3)).key);
    QCOMPARE(after.rbegin()->second.key, rowsBefore.rbegin()->second.key);
    QCOMPARE(store.find(key)->rule.rrule, oldRule);
    const std::optional<Series> next = store.find(store.occurrenceOf(rowsBefore.at(week(3)).key)->seriesKey);
    QCOMPARE(next->rule.rrule, newRule);
    QCOMPARE(next->rule.start, week(3, QTime(11, 0)));

    SeriesRows(db()).apply(change.reversed());
    QCOMPARE(snapshot(db()), before);
}

void TestSeriesStore::changeOneBackToTheSeries()
{
    SeriesStore store(db());
    const Series series = weekly(QStringLiteral("FREQ=WEEKLY;COUNT=3"));
    const QString key = seriesKeyOf(store.create(series, beforeStart));
    Appointment row = rowsByStart(db()).at(week(1));
    row.heading = QStringLiteral("Once");
    // A heading different from the series' marks the row Changed and records its key in the rule
    // under its recurrence start.
    store.changeOne(key, week(1), row);
    QCOMPARE(store.occurrenceOf(row.key)->state, OccurrenceState::Changed);
    QCOMPARE(store.find(key)->rule.changed.value(week(1)), row.key);
    row.heading = series.heading;
    // Once the heading matches the series again, the link goes back to Regular.
    store.changeOne(key, week(1), row);
    QCOMPARE(store.occurrenceOf(row.key)->state, OccurrenceState::Regular);

    store.deleteOne(key, week(2));
    // A deleted occurrence is recorded by its start in exdates.
    QCOMPARE(store.find(key)->rule.exdates, QList<QDateTime> { week(2) });
}

void TestSeriesStore::deleteFollowingAndAll()
{
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(weekly(), beforeStart));
    Appointment moved = rowsByStart(db()).at(week(6));
    // Week 6 is moved a day later and becomes a Changed exception that lies past the cut below.
    moved.start = moved.start.addDays(1);
    moved.end = moved.end.addDays(1);
    store.changeOne(key, week(6), moved);
    const QStringList before = snapshot(db());

    const SeriesChange following = store.deleteFollowing(key, week(4));
    // Deleting from week 4 leaves weeks 0 to 3, four rows, so the moved week 6 goes as well.
    QCOMPARE(int(rowsByStart(db()).size()), 4);
    // The rule now ends at the last second of the day before week 4.
    QCOMPARE(store.find(key)->rule.rrule, QStringLiteral("FREQ=WEEKLY;UNTIL=20260713T235959"));
    SeriesRows(db()).apply(following.reversed());
    QCOMPARE(snapshot(db()), before);

    const SeriesChange all = store.deleteAll(key);
    QVERIFY(rowsByStart(db()).empty());
    QVERIFY(!store.find(key));
    // deleteAll leaves no link in any state.
    QCOMPARE(linkCount(db(), OccurrenceState::Regular) + linkCount(db(), OccurrenceState::Changed)
            + linkCount(db(), OccurrenceState::Deleted),
        0);
    SeriesRows(db()).apply(all.reversed());
    QCOMPARE(snapshot(db()), before);
}

// The first copy to start on a day makes the occurrences that came within the horizon; an
// older copy's changes to the series' rows are neither undone nor made twice.
void TestSeriesStore::extensionOnceADay()
{
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(weekly(), beforeStart));
    // Nothing due on the day it was made: nothing is written, not even the claim.
    QVERIFY(store.extend(beforeStart).isEmpty());
    QCOMPARE(SeriesRows(db()).extendedDay(), QString());

    std::map<QDateTime, Appointment> rows = rowsByStart(db());
    AppointmentStore older(db());
    // Rows edited and removed directly, as in changeAllKeepsExceptions, near the end of the
    // horizon.
    Appointment olderEdit = rows.at(week(103));
    olderEdit.heading = QStringLiteral("Changed by an older copy");
    older.update(olderEdit.key, olderEdit);
    older.remove(rows.at(week(102)).key);

    // Two weeks later the horizon has passed two more Tuesdays.
    const QDate later = beforeStart.addDays(14);
    // Fourteen days on, the horizon has passed weeks 104 and 105, and only those two rows are
    // made.
    const SeriesChange made = store.extend(later);
    QCOMPARE(int(made.appointments.size()), 2);
    rows = rowsByStart(db());
    // The 104 rows lose week 102 to the removal and gain two new ones, giving 105.
    QCOMPARE(int(rows.size()), 105);
    QCOMPARE(rows.at(week(103)).heading, olderEdit.heading);
    QVERIFY(!rows.contains(week(102)));
    QVERIFY(rows.contains(week(105)));
    QCOMPARE(store.find(key)->nextDue, week(106));
    // The claim stores the day of the extension as ISO date text.
    QCOMPARE(SeriesRows(db()).extendedDay(), QStringLiteral("2026-06-24"));

    // Another copy starting the same day finds it done.
    Connection second;
    // A second connection to the same file stands for another copy starting the same day.
    m_file->open(second);
    QVERIFY(SeriesStore(second.database()).extend(later).isEmpty());
    QCOMPARE(int(rowsByStart(db()).size()), 105);
}

// Deleting a resource takes its series along and moves the higher ones down with their rows.
void TestSeriesStore::seriesFollowTheirResource()
{
    ResourceStore resources(db());
    // Makes resources 1 to 3 so that the series can sit on 2 and 3.
    for (int k = 1; k <= 3; ++k)
        resources.insertResourceAs(k, QStringLiteral("Ressource %1").arg(k));
    SeriesStore store(db());
    Series onTwo = weekly();
    Series onThree = weekly();
    onThree.resource = 3;
    const QString two = seriesKeyOf(store.create(onTwo, beforeStart));
    const QString three = seriesKeyOf(store.create(onThree, beforeStart));

    // Deleting resource 2 removes the series on it, and the series on 3 moves down to 2.
    resources.deleteResource(2);
    QVERIFY(!store.find(two));
    QCOMPARE(store.find(three)->resource, 2);
    const SeriesChange made = store.extend(beforeStart.addDays(7));
    // Seven days on, the horizon passes one more Tuesday. Only the remaining series makes a row,
    // and it is on resource 2.
    QCOMPARE(int(made.appointments.size()), 1);
    QCOMPARE(made.appointments.front().after->resource, 2);
    // The remaining series' 104 rows plus one make 105, so the deleted series' rows are gone too.
    QCOMPARE(int(rowsByStart(db()).size()), 105);
}

void TestSeriesStore::detailsCarryToOccurrences_data()
{
    QTest::addColumn<DetailsStep>("step");
    QTest::addColumn<QString>("statuses");
    QTest::newRow("made") << DetailsStep::Made << "111111--";
    QTest::newRow("only this") << DetailsStep::OnlyThis << "113111--";
    // "Alle" sets every week to the new status, but week 2 keeps its own.
    QTest::newRow("only this, then all") << DetailsStep::OnlyThisThenAll << "223222--";
    // The rows made later get the series' customer, kind and status as well.
    QTest::newRow("extended") << DetailsStep::Extended << "11111111";
}

// A series made with a customer, a kind and a status gives them to every occurrence, the ones
// made later included; an occurrence's own status stays its own.
void TestSeriesStore::detailsCarryToOccurrences()
{
    QFETCH(DetailsStep, step);
    ensureCustomerTables(db());
    ensureSeriesDetails(db());
    QVERIFY(hasSeriesDetails(db()));
    const int customer = CustomerStore(db()).insert({ 0, QStringLiteral("Anne Holm"), {}, {}, {} });
    Series series = weekly();
    series.details = BookingDetails { customer, 7, BookingStatus::Confirmed };
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(series, beforeStart));
    QCOMPARE(store.find(key)->details, series.details);

    if (step == DetailsStep::OnlyThis || step == DetailsStep::OnlyThisThenAll) {
        Appointment noShow = rowsByStart(db()).at(week(2));
        noShow.details = BookingDetails { customer, 7, BookingStatus::NoShow };
        store.changeOne(key, week(2), noShow);
        QCOMPARE(store.occurrenceOf(noShow.key)->state, OccurrenceState::Changed);
    }
    SeriesChange change;
    if (step == DetailsStep::OnlyThisThenAll) {
        Series values = series;
        values.details->status = BookingStatus::Arrived;
        // changeAll is given beforeStart as today, so every week counts as future.
        change = store.changeAll(key, values, beforeStart);
    } else if (step == DetailsStep::Extended) {
        change = store.extend(beforeStart.addDays(14));
    }
    QTEST(statusesOf(db(), customer, 7), "statuses");
    // Undone, "Alle" gives the occurrences back the statuses they had.
    if (step == DetailsStep::OnlyThisThenAll) {
        SeriesRows(db()).apply(change.reversed());
        // Undoing gives week 2 its own status back and the other weeks the first status.
        QCOMPARE(statusesOf(db(), customer, 7), QStringLiteral("113111--"));
    }
}

// A customer removed from the register is gone from their repeating booking too: the
// occurrences made after keep the status but name no one.
void TestSeriesStore::removedCustomerLeavesTheSeries()
{
    ensureCustomerTables(db());
    ensureSeriesDetails(db());
    const int customer = CustomerStore(db()).insert({ 0, QStringLiteral("Anne Holm"), {}, {}, {} });
    Series series = weekly();
    series.details = BookingDetails { customer, std::nullopt, BookingStatus::Confirmed };
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(series, beforeStart));
    // Removing the customer clears them from the stored series details but keeps the kind slot and
    // status.
    CustomerStore(db()).remove(customer);
    QCOMPARE(
        store.find(key)->details, (BookingDetails { std::nullopt, std::nullopt, BookingStatus::Confirmed }));
    store.extend(beforeStart.addDays(7));
    // The row made at week 104 after the removal names no customer.
    QCOMPARE(BookingDetailsStore(db()).find(rowsByStart(db()).at(week(104)).key),
        (BookingDetails { std::nullopt, std::nullopt, BookingStatus::Confirmed }));
}

// An erased customer's name must not come back in the occurrences the daily extension makes
// later: their series keep their times, the heading becomes the kind's name or empty.
void TestSeriesStore::erasedCustomerLeavesNoTraceInTheSeries_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("withKind");
    QTest::addColumn<QString>("headingAfter");
    QTest::newRow("linked, plain heading") << true << QStringLiteral("Fysioterapi") << false << QString();
    QTest::newRow("linked, with a kind")
        << true << QStringLiteral("Fysioterapi") << true << QStringLiteral("Herreklip");
    QTest::newRow("named in the heading only")
        << false << QStringLiteral("Anne Holm, ryg") << false << QString();
}

void TestSeriesStore::erasedCustomerLeavesNoTraceInTheSeries()
{
    QFETCH(bool, linked);
    QFETCH(QString, heading);
    QFETCH(bool, withKind);
    QFETCH(QString, headingAfter);
    ensureCustomerTables(db());
    ensureSeriesDetails(db());
    const int customer
        = CustomerStore(db()).insert({ 0, QStringLiteral("Anne Holm"), QStringLiteral("20304050"), {}, {} });
    const int kind = ServiceStore(db()).insert({ 0, QStringLiteral("Herreklip"), 30, 0xFF });
    Series series = weekly();
    series.heading = heading;
    series.notes = QStringLiteral("Ring 20304050\r\n");
    // The rows cover a linked customer with or without a kind, and a customer named only in the
    // heading.
    series.details = BookingDetails { linked ? std::optional<int>(customer) : std::nullopt,
        withKind ? std::optional<int>(kind) : std::nullopt, BookingStatus::Booked };
    SeriesStore store(db());
    const QString key = seriesKeyOf(store.create(series, beforeStart));

    eraseCustomer(db(), customer);

    const std::optional<Series> kept = store.find(key);
    QVERIFY(kept);
    // The heading becomes the kind's name when one is linked, and is empty otherwise, even when
    // the customer was only named in it.
    QCOMPARE(kept->heading, headingAfter);
    // The notes are cleared in every row.
    QCOMPARE(kept->notes, QString());
    QCOMPARE(kept->rule.start, series.rule.start);
    // The row made after the erasure must show neither the name nor the number.
    store.extend(beforeStart.addDays(7));
    const Appointment made = rowsByStart(db()).at(week(104));
    QVERIFY(!made.heading.contains(QStringLiteral("Anne")));
    QVERIFY(!made.notes.contains(QStringLiteral("20304050")));
}

QTEST_GUILESS_MAIN(TestSeriesStore)
#include "tst_seriesstore.moc"
