/*
 * Tests DayScheduleFeed, which reads the Schedules rows of a PlannerView from the database and
 * hands them to a PlannerGrid. It also covers the range query beneath it, the long-rows index and
 * the booking status read when customers are on. init opens a fresh test database filled with
 * eight rows around one Monday, and cleanup drops it, so every test starts from those rows. Each
 * test sets the grid's view, has the feed read the same view, and checks the blocks the grid ends
 * up with.
 */
#include "data/bookingdetailsstore.h"
#include "data/connection.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/schedulerange.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "data/sqlvalues.h"
#include "platform/wallclock.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridtexts.h"
#include "schedule/plannergrid.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"
#include "testsupport/timezone.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Every time in the tests is a day offset from this Monday, so -1 is the Sunday before and 3 the
// Thursday after.
const QDate monday(2024, 1, 15);

// Writes one Schedules row for resource mek. The subject comes from the key and the notes are two
// CRLF-ended lines. colour defaults to 255, and a null QVariant stores NULL.
void insertRow(QSqlDatabase db, const QString &key, const QDateTime &start, const QDateTime &end, int mek,
    const QVariant &colour = 255)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, "
                             "MEK) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(key);
    q.addBindValue(toSqlDateTime(start));
    q.addBindValue(toSqlDateTime(end));
    q.addBindValue(QStringLiteral("Emne ") + key);
    q.addBindValue(QStringLiteral("linje 1\r\nlinje 2\r\n"));
    q.addBindValue(colour);
    q.addBindValue(mek);
    execOrThrow(q);
}

// Wall-clock time on the given day after Monday, in the time zone set in initTestCase.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return wallClock(monday.addDays(dayOffset), QTime(hour, minute));
}

// Sorted so the comparison does not depend on the order the rows came back in.
QStringList keys(const std::vector<Appointment> &rows)
{
    QStringList list;
    for (const Appointment &row : rows)
        list.append(row.key);
    list.sort();
    return list;
}

// Asks the engine's catalogue whether the index exists. PostgreSQL lists it in lower case, since
// unquoted names are folded; SQLite lists it under the name as written.
bool hasLongRowsIndex(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(db.driverName() == QLatin1String("QPSQL")
            ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = 'scheduleslong'")
            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'SchedulesLong'"));
    return q.next();
}

// `days` days from `day` of resources first..last.
PlannerView view(ViewMode mode, const QDate &day, int days, int first, int last)
{
    PlannerView v;
    v.mode = mode;
    v.numberOfDays = days;
    v.numberOfResources = last - first + 1;
    v.day = day;
    v.firstResource = first;
    v.lastResource = last;
    return v;
}

// The grid given the view, as the main window gives it, and the feed reading it.
void show(PlannerGrid &grid, DayScheduleFeed &feed, const PlannerView &v, const ResourceMap &map = {})
{
    grid.setView({ v.mode, v.numberOfDays, v.numberOfResources, v.day }, map);
    feed.read(v);
}

// One key per placed block, not per item, so a row shown in two columns counts twice.
QStringList shownKeys(const PlannerGrid &grid)
{
    QStringList keys;
    for (const PlacedBlock &b : grid.model().blocks())
        keys.append(grid.model().items()[b.item].key);
    keys.sort();
    return keys;
}

} // namespace

class TestDayScheduleFeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database;
    // Both are made anew for each test by init; cleanup releases the connection before the
    // database it was opened on.
    std::unique_ptr<Connection> connection;

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        // Every at() time and the skipped spring hour depend on this zone.
        useTimeZone("Europe/Copenhagen");
    }

    void init()
    {
        database = std::make_unique<TestDatabase>();
        connection = std::make_unique<Connection>();
        database->open(*connection);
        QSqlDatabase db = connection->database();
        insertRow(db, "a-mon", at(0, 9), at(0, 10), 3);
        insertRow(db, "b-tue", at(1, 9), at(1, 10), 4);
        // c-night runs from Sunday evening into Monday, and d-long from ten days before to
        // Tuesday, so both reach Monday though they start earlier.
        insertRow(db, "c-night", at(-1, 22), at(0, 9), 3);
        insertRow(db, "d-long", at(-10, 9), at(1, 10), 4);
        insertRow(db, "e-before", at(-3, 9), at(-3, 10), 3);
        insertRow(db, "f-after", at(3, 9), at(3, 10), 3);
        // g-other is at the same time as a-mon but for resource 6, outside every resource range
        // read here.
        insertRow(db, "g-other", at(0, 9), at(0, 10), 6);
        insertRow(db, "h-nocolour", at(2, 12), at(2, 13), 5, QVariant());
    }
    void cleanup()
    {
        connection.reset();
        database.reset();
    }

    void readsTheShownDaysOfTheWindow()
    {
        // GIVEN resources 3..5 as three groups of three days from Monday
        PlannerGrid grid;
        grid.applyTimeLayout({ 30, 16, 47 }, loadOpeningHours({}, false));
        DayScheduleFeed feed(&grid);
        feed.setDatabase(connection->database());
        ResourceMap map;
        map.append(3, 0, "Lift 1");
        map.append(4, 1, "Anne");
        map.append(5, 2, "UKENDT");
        QSignalSpy read(&feed, &DayScheduleFeed::itemsRead);

        // WHEN the grid is shown them and the feed reads them
        show(grid, feed, view(ViewMode::daysPerResource, monday, 3, 3, 5), map);

        // THEN it read once and shows the rows of the window that overlap the three days
        QCOMPARE(read.size(), 1);
        // Monday to Wednesday of resources 3 to 5 take every row except three: e-before on the
        // Friday before, f-after on Thursday and g-other of resource 6. d-long shows twice, on
        // Monday and on Tuesday.
        QCOMPARE(
            shownKeys(grid), QStringList({ "a-mon", "b-tue", "c-night", "d-long", "d-long", "h-nocolour" }));
        QCOMPARE(grid.model().groupHeading(1), QStringLiteral("Anne"));
        for (const PlacedBlock &b : grid.model().blocks()) {
            const AppointmentItem &item = grid.model().items()[b.item];
            if (item.key == "b-tue") {
                // A column is the day plus the slot times three days, so Tuesday of slot 1 is
                // column 4. The notes split at their line breaks, with no empty last line.
                QCOMPARE(b.column, 1 + 1 * 3);
                QCOMPARE(item.noteLines, QStringList({ "linje 1", "linje 2" }));
                QCOMPARE(item.colour, 255);
            }
            if (item.key == "h-nocolour") {
                QCOMPARE(b.column, 2 + 2 * 3);
                // A NULL colour reads as 0.
                QCOMPARE(item.colour, 0);
            }
            if (item.key == "c-night")
                QCOMPARE(b.startMinute, 8 * 60);
            if (item.key == "d-long")
                QVERIFY(b.bar);
        }

        // WHEN it reads the view two days on, the grid holds what lies there alone
        show(grid, feed, view(ViewMode::daysPerResource, monday.addDays(2), 3, 3, 5), map);
        QCOMPARE(read.size(), 2);
        // Reading from Wednesday replaces the earlier blocks rather than adding to them. Only
        // h-nocolour on Wednesday and f-after on Thursday remain.
        QCOMPARE(shownKeys(grid), QStringList({ "f-after", "h-nocolour" }));
    }

    void rereadShowsARowWrittenThroughASecondConnection()
    {
        PlannerGrid grid;
        DayScheduleFeed feed(&grid);
        feed.setDatabase(connection->database());
        show(grid, feed, view(ViewMode::days, monday, 5, 3, 3));
        // Five days of resource 3 from Monday; e-before, on the Friday before, lies outside.
        QCOMPARE(shownKeys(grid), QStringList({ "a-mon", "c-night", "f-after" }));

        {
            // Another copy of the program saves an appointment.
            Connection other;
            database->open(other);
            insertRow(other.database(), "z-other-copy", at(4, 11), at(4, 12), 3);
        }
        // Reading again queries the database anew, so a row written since through another
        // connection shows up.
        feed.read(view(ViewMode::days, monday, 5, 3, 3));
        QCOMPARE(shownKeys(grid), QStringList({ "a-mon", "c-night", "f-after", "z-other-copy" }));
    }

    // With customers on, every item carries its booking's status and names its customer, as its
    // tooltip does; a row with none is Booked. Off, the items carry neither and the customer
    // tables are not read.
    void itemsCarryTheirStatus_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("customers off") << false << QStringList { "a-mon:-:", "c-night:-:", "f-after:-:" };
        QTest::newRow("customers on")
            << true << QStringList { "a-mon:4:", "c-night:0:", "f-after:3:Kirsten Ølgaard, 61728394" };
    }
    void itemsCarryTheirStatus()
    {
        QFETCH(bool, customers);
        QFETCH(QStringList, statuses);
        QSqlDatabase db = connection->database();
        // The customer tables exist in both cases, so only the feed's setting differs between the
        // two rows.
        ensureCustomerTables(db);
        const int kirsten = CustomerStore(db).insert(
            { 0, QStringLiteral("Kirsten Ølgaard"), QStringLiteral("61728394"), QString(), QString() });
        BookingDetailsStore(db).write("a-mon", { std::nullopt, std::nullopt, BookingStatus::Cancelled });
        BookingDetailsStore(db).write("f-after", { kirsten, std::nullopt, BookingStatus::NoShow });
        PlannerGrid grid;
        DayScheduleFeed feed(&grid);
        feed.setDatabase(db);
        feed.setReadsBookingDetails(customers);
        show(grid, feed, view(ViewMode::days, monday, 5, 3, 3));
        QStringList found;
        for (const AppointmentItem &item : grid.model().items()) {
            found << item.key + QLatin1Char(':')
                    + (item.details ? QString::number(int(item.details->status)) : QStringLiteral("-"))
                    + QLatin1Char(':') + item.customer;
            if (!item.customer.isEmpty())
                QVERIFY(
                    blockToolTipText(item, QString(), RegionalSettings::danish()).contains(item.customer));
        }
        found.sort();
        QCOMPARE(found, statuses);
    }

    // Which rows a read of resource 3 from Monday for three days returns, by where they lie.
    void rangeFindsEveryRowThatMayOverlap_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("mek");
        QTest::addColumn<bool>("found");
        QTest::newRow("long, ends before the first day") << at(-5, 9) << at(-1, 23) << 3 << false;
        // The window is Monday 00:00 to Thursday 00:00 of resource 3. A row ending exactly at its
        // start is still returned, while one starting exactly at its end is not, whether short or
        // long.
        QTest::newRow("long, ends at the first midnight") << at(-5, 9) << at(0, 0) << 3 << true;
        QTest::newRow("long, ends inside") << at(-10, 9) << at(1, 10) << 3 << true;
        QTest::newRow("long, across every shown day") << at(-10, 9) << at(10, 10) << 3 << true;
        QTest::newRow("long, across, starting two days before") << at(-2, 0) << at(3, 0) << 3 << true;
        QTest::newRow("long, starts inside") << at(1, 9) << at(8, 10) << 3 << true;
        // Resource 4 lies outside the range 3..3, however long the row.
        QTest::newRow("long, across, other resource") << at(-10, 9) << at(10, 10) << 4 << false;
        QTest::newRow("a day long, from the day before") << at(-1, 9) << at(0, 9) << 3 << true;
        QTest::newRow("short, on the last day") << at(2, 23) << at(2, 23, 30) << 3 << true;
        QTest::newRow("short, from the end") << at(3, 0) << at(3, 1) << 3 << false;
        QTest::newRow("long, from the end") << at(3, 0) << at(9, 1) << 3 << false;
    }
    void rangeFindsEveryRowThatMayOverlap()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, mek);
        QFETCH(bool, found);
        QSqlDatabase db = connection->database();
        exec(db, QStringLiteral("DELETE FROM Schedules"));
        insertRow(db, "row", start, end, mek);
        const QStringList expected = found ? QStringList { "row" } : QStringList();
        // readScheduleRange takes the first and last resource, then the start and end of the time
        // range.
        QCOMPARE(keys(readScheduleRange(db, 3, 3, at(0, 0), at(3, 0))), expected);

        // A database of an earlier version, without the partial index, gives the same rows.
        exec(db, QStringLiteral("DROP INDEX SchedulesLong"));
        // The same answer without the index shows that it changes only how rows are found, not
        // which.
        QCOMPARE(keys(readScheduleRange(db, 3, 3, at(0, 0), at(3, 0))), expected);
    }

    void aRowAcrossTheWholeViewShowsAsABarInEachColumn()
    {
        insertRow(connection->database(), "i-across", at(-10, 9), at(10, 10), 3);
        PlannerGrid grid;
        DayScheduleFeed feed(&grid);
        feed.setDatabase(connection->database());
        show(grid, feed, view(ViewMode::days, monday, 3, 3, 3));
        QList<int> columns;
        for (const PlacedBlock &b : grid.model().blocks()) {
            if (grid.model().items()[b.item].key == "i-across" && b.bar)
                columns.append(b.column);
        }
        // A row spanning the whole view yields one bar in each of the three day columns, not a
        // single block.
        QCOMPARE(columns, QList<int>({ 0, 1, 2 }));
    }

    // In Copenhagen 02:00-03:00 does not exist on 28 March 2027; a booking stored there shows
    // at the times it was typed with.
    void aBookingInTheSkippedHourShowsAsTyped()
    {
        const QDate spring(2027, 3, 28);
        insertRow(connection->database(), "j-spring", wallClock(spring, QTime(2, 0)),
            wallClock(spring, QTime(2, 30)), 3);
        PlannerGrid grid;
        grid.applyTimeLayout({ 30, 0, 47 }, loadOpeningHours({}, false));
        DayScheduleFeed feed(&grid);
        feed.setDatabase(connection->database());
        show(grid, feed, view(ViewMode::days, spring, 5, 3, 3));
        QCOMPARE(grid.model().blocks().size(), std::size_t(1));
        // The block lies at minutes 120 to 150, and row 4 of column 0 reads 02:00 as well.
        QCOMPARE(grid.model().blocks().front().startMinute, 2 * 60);
        QCOMPARE(grid.model().blocks().front().endMinute, 2 * 60 + 30);
        QCOMPARE(grid.model().cellTime(0, 4).time(), QTime(2, 0));
    }

    void openingAnOlderDatabaseAddsTheLongRowsIndex()
    {
        exec(connection->database(), QStringLiteral("DROP INDEX SchedulesLong"));
        QVERIFY(!hasLongRowsIndex(connection->database()));
        Connection again;
        // Opening through the test database creates the dropped index again.
        database->open(again);
        QVERIFY(hasLongRowsIndex(again.database()));
        // Once there, opening leaves it be.
        Connection third;
        database->open(third);
        QVERIFY(hasLongRowsIndex(third.database()));
    }

    void readingGoesThroughTheIndexes()
    {
        // The plan lines checked below use SQLite's query plan wording.
        MIRVO_SQLITE_ONLY();
        const QStringList plan = scheduleRangePlan(connection->database(), 0, 4, at(0, 0), at(7, 0));
        QVERIFY(!plan.isEmpty());
        int searches = 0;
        for (const QString &step : plan) {
            // No step may read the whole table. Exactly two steps search by index, and
            // SchedulesMekStart and SchedulesLong must both appear in the plan; on failure the
            // message prints the whole plan.
            QVERIFY2(!step.startsWith(QLatin1String("SCAN Schedules")), qPrintable(plan.join('\n')));
            if (step.contains(QLatin1String("SEARCH Schedules USING INDEX")))
                ++searches;
        }
        QVERIFY2(plan.join('\n').contains(QLatin1String("SchedulesMekStart")), qPrintable(plan.join('\n')));
        QVERIFY2(plan.join('\n').contains(QLatin1String("SchedulesLong")), qPrintable(plan.join('\n')));
        QCOMPARE(searches, 2);
    }

    void wholeWindowBaselineReadsEveryRow()
    {
        // Resources 3 to 5 hold seven of the eight rows from init, every one but g-other, whatever
        // its date.
        QCOMPARE(readScheduleWindow(connection->database(), 3, 5).size(), std::size_t(7));
    }
};

QTEST_MAIN(TestDayScheduleFeed)
#include "tst_dayschedulefeed.moc"
