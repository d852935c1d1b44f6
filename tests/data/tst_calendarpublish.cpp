#include "data/appointmentstore.h"
#include "data/caldav/calendarpublisher.h"
#include "data/caldav/eventfile.h"
#include "data/caldav/publishstore.h"
#include "data/connection.h"
#include "data/seriesstore.h"
#include "data/seriestables.h"
#include "data/transaction.h"
#include "platform/guid.h"
#include "platform/wallclock.h"
#include "testsupport/radicaleserver.h"
#include "testsupport/testdatabase.h"
#include "testsupport/timezone.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

// Quick enough for a test: a poll every 100 ms, a lease of two seconds, retries from 100 ms.
const CalendarPublisher::Timing quick { 100, 2, 100, 500, 5000 };

// What the test does to the bookings, each through the database as any copy would.
enum Step
{
    Create,
    Edit,
    Delete,
    Move,
};

// The Res.id of resource `number`; the calendar on the server is "mirvo-<id>".
qint64 resourceId(QSqlDatabase db, int number)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM Res WHERE MekKey = ?"));
    q.addBindValue(number);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : -1;
}

QString calendarOf(QSqlDatabase db, int number)
{
    return QStringLiteral("mirvo-%1").arg(resourceId(db, number));
}

void addResource(QSqlDatabase db, int number, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Res (MekKey, Navn) VALUES (?, ?)"));
    q.addBindValue(number);
    q.addBindValue(name);
    QVERIFY(q.exec());
}

// One booking written as a copy of the program writes it, in its own transaction.
class Bookings
{
public:
    explicit Bookings(QSqlDatabase db)
        : m_db(db)
    { }

    QString create(const QString &heading, int resource = 0)
    {
        Appointment a;
        a.key = newGuid();
        a.start = wallClock(QDate(2024, 3, 4), QTime(10, 0));
        a.end = wallClock(QDate(2024, 3, 4), QTime(11, 30));
        a.heading = heading;
        a.notes = QStringLiteral("First line\r\nsecond line");
        a.resource = resource;
        a.colour = 255;
        write([&](AppointmentStore &s) { s.insert(a); });
        return a.key;
    }
    void change(const QString &key, const std::function<void(Appointment &)> &how)
    {
        Appointment a = *AppointmentStore(m_db).findByKey(key);
        how(a);
        write([&](AppointmentStore &s) { s.update(key, a); });
    }
    void remove(const QString &key)
    {
        write([&](AppointmentStore &s) { s.remove(key); });
    }

private:
    void write(const std::function<void(AppointmentStore &)> &w)
    {
        Transaction t(m_db);
        AppointmentStore store(m_db);
        w(store);
        t.commit();
    }
    QSqlDatabase m_db;
};

} // namespace

class TestCalendarPublish : public QObject
{
    Q_OBJECT

    RadicaleServer m_server;

    std::unique_ptr<CalendarPublisher> publisher(Connection &connection)
    {
        auto p = std::make_unique<CalendarPublisher>(connection.database(),
            PublishTarget { m_server.userFolder(), RadicaleServer::user(), RadicaleServer::password() },
            QByteArrayLiteral("Europe/Copenhagen"));
        p->setTiming(quick);
        return p;
    }

    // The event of booking `key` in `calendar` as the server holds it; empty when it has none.
    QByteArray onServer(const QString &calendar, const QString &key) const
    {
        const RadicaleServer::Answer a
            = m_server.request("GET", calendar + QLatin1Char('/') + bookingEventName(key));
        return a.status == 200 ? a.body : QByteArray();
    }

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        useTimeZone("Europe/Copenhagen");
        const QString why = m_server.start();
        if (!why.isEmpty())
            QFAIL(qPrintable(why));
    }

    // Every kind of change reaches the server as the booking now stands, in the calendar of its
    // resource, and only there.
    void changesArrive_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QByteArray>("inFirst"); // the SUMMARY line in resource 0's calendar
        QTest::addColumn<QByteArray>("inSecond"); // and in resource 1's; empty: not there
        QTest::addColumn<bool>("sendBetween"); // each step sent before the next, or all at once
        QTest::newRow("a new booking")
            << QList<int> { Create } << QByteArray("SUMMARY:Klip") << QByteArray() << true;
        QTest::newRow("an edit") << QList<int> { Create, Edit } << QByteArray("SUMMARY:Klip og farve")
                                 << QByteArray() << true;
        QTest::newRow("a deletion") << QList<int> { Create, Delete } << QByteArray() << QByteArray() << true;
        QTest::newRow("a move to another resource")
            << QList<int> { Create, Move } << QByteArray() << QByteArray("SUMMARY:Klip") << true;
        QTest::newRow("made and deleted before it was sent")
            << QList<int> { Create, Delete } << QByteArray() << QByteArray() << false;
        QTest::newRow("made and edited before it was sent")
            << QList<int> { Create, Edit } << QByteArray("SUMMARY:Klip og farve") << QByteArray() << false;
    }
    void changesArrive()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QByteArray, inFirst);
        QFETCH(QByteArray, inSecond);
        QFETCH(bool, sendBetween);
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        addResource(sql, 1, QStringLiteral("Anna"));
        PublishStore store(sql);
        store.ensure();
        auto sender = publisher(connection);
        if (sendBetween)
            sender->start();

        Bookings bookings(sql);
        QString key;
        for (int step : steps) {
            switch (step) {
            case Create:
                key = bookings.create(QStringLiteral("Klip"));
                break;
            case Edit:
                bookings.change(key, [](Appointment &a) { a.heading = QStringLiteral("Klip og farve"); });
                break;
            case Delete:
                bookings.remove(key);
                break;
            case Move:
                bookings.change(key, [](Appointment &a) { a.resource = 1; });
                break;
            }
            if (sendBetween)
                QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 10000);
        }
        if (!sendBetween)
            sender->start();
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 10000);

        const QByteArray first = onServer(calendarOf(sql, 0), key);
        const QByteArray second = onServer(calendarOf(sql, 1), key);
        QCOMPARE(first.contains(inFirst) && !first.isEmpty(), !inFirst.isEmpty());
        QCOMPARE(second.contains(inSecond) && !second.isEmpty(), !inSecond.isEmpty());
        if (!first.isEmpty()) {
            // The rest of the booking goes with it: its time in its zone, its text, its place.
            QVERIFY(first.contains("DTSTART;TZID=Europe/Copenhagen:20240304T100000"));
            QVERIFY(first.contains("DESCRIPTION:First line\\nsecond line"));
            QVERIFY(first.contains("LOCATION:System"));
        }
        QVERIFY(store.state().error.isEmpty());
        QVERIFY(store.state().lastSentUtc.isValid());
    }

    // A repeating booking arrives as its occurrences, each an event a phone shows as it is, and
    // every change of the series leaves the calendar holding exactly the bookings: the same
    // events at the same times with the same headings, nothing left over.
    void aSeriesArrivesWhole_data()
    {
        QTest::addColumn<QString>("rrule"); // weekly from Monday 4 March 2024 10:00, made on 1 March
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("events");
        QTest::newRow("made") << "FREQ=WEEKLY;COUNT=6"
                              << "" << 6;
        QTest::newRow("one moved") << "FREQ=WEEKLY;COUNT=6"
                                   << "moveOne" << 6;
        QTest::newRow("one deleted") << "FREQ=WEEKLY;COUNT=6"
                                     << "deleteOne" << 5;
        QTest::newRow("split: this and following changed") << "FREQ=WEEKLY;COUNT=6"
                                                           << "changeFollowing" << 6;
        QTest::newRow("all changed, a moved one kept") << "FREQ=WEEKLY;COUNT=6"
                                                       << "changeAll" << 6;
        QTest::newRow("this and following deleted") << "FREQ=WEEKLY;COUNT=6"
                                                    << "deleteFollowing" << 2;
        QTest::newRow("all deleted") << "FREQ=WEEKLY;COUNT=6"
                                     << "deleteAll" << 0;
        // Two years ahead of 1 March 2024, then eight weeks more as the days pass.
        QTest::newRow("up to the horizon, then further") << "FREQ=WEEKLY"
                                                         << "extend" << 112;
    }
    void aSeriesArrivesWhole()
    {
        QFETCH(QString, rrule);
        QFETCH(QString, change);
        QFETCH(int, events);
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        ensureSeriesTables(sql);
        // The calendar holds this database's events only: the earlier tests' used the same one.
        m_server.request("DELETE", calendarOf(sql, 0));
        PublishStore store(sql);
        store.ensure();
        auto sender = publisher(connection);
        sender->start();

        const QDate made(2024, 3, 1);
        const auto week
            = [](int n, QTime at = QTime(10, 0)) { return wallClock(QDate(2024, 3, 4).addDays(7 * n), at); };
        Series weekly;
        weekly.key = newGuid();
        weekly.rule.rrule = rrule;
        weekly.rule.start = week(0);
        weekly.length = 3600;
        weekly.heading = QStringLiteral("Fysioterapi");
        SeriesStore series(sql);
        series.create(weekly, made);
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 20000);

        Series changed = weekly;
        changed.heading = QStringLiteral("Massage");
        Appointment moved = weekly.occurrence(week(1));
        moved.start = week(1, QTime(14, 0));
        moved.end = week(1, QTime(15, 0));
        if (change == QLatin1String("moveOne")) {
            series.changeOne(weekly.key, week(1), moved);
        } else if (change == QLatin1String("deleteOne")) {
            series.deleteOne(weekly.key, week(1));
        } else if (change == QLatin1String("changeFollowing")) {
            series.changeFollowing(weekly.key, week(3), changed, made);
        } else if (change == QLatin1String("changeAll")) {
            series.changeOne(weekly.key, week(1), moved);
            series.changeAll(weekly.key, changed, made);
        } else if (change == QLatin1String("deleteFollowing")) {
            series.deleteFollowing(weekly.key, week(2));
        } else if (change == QLatin1String("deleteAll")) {
            series.deleteAll(weekly.key);
        } else if (change == QLatin1String("extend")) {
            series.extend(made.addDays(56));
        }
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 20000);

        // Each event as "NAME START HEADING", sorted: as the bookings stand, and as the server holds them.
        QStringList stored;
        QSqlQuery rows(sql);
        rows.exec(QStringLiteral("SELECT %1 FROM Schedules").arg(appointmentColumns()));
        while (rows.next()) {
            const Appointment a = appointmentFromQuery(rows);
            stored << QStringLiteral("%1 DTSTART;TZID=Europe/Copenhagen:%2 SUMMARY:%3")
                          .arg(bookingEventName(a.key), a.start.toString(QStringLiteral("yyyyMMddTHHmmss")),
                              a.heading);
        }
        stored.sort();
        QStringList published;
        for (const QString &name : m_server.events(calendarOf(sql, 0))) {
            const QByteArray event
                = m_server.request("GET", calendarOf(sql, 0) + QLatin1Char('/') + name).body;
            const auto line = [&](const QByteArray &field) {
                const qsizetype at = event.indexOf("\r\n" + field, event.indexOf("BEGIN:VEVENT")) + 2;
                return QString::fromUtf8(event.mid(at, event.indexOf("\r\n", at) - at));
            };
            published << QStringLiteral("%1 %2 %3").arg(name, line("DTSTART"), line("SUMMARY"));
        }
        QCOMPARE(int(stored.size()), events);
        QCOMPARE(published, stored);
        if (change == QLatin1String("changeAll") || change == QLatin1String("changeFollowing"))
            QVERIFY(stored.filter(QStringLiteral("SUMMARY:Massage")).size() >= 3);
    }

    // With the server away, changes wait in the database and the state says why; they go out
    // once it is back, without anything done by hand.
    void queueSurvivesServerAway()
    {
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        PublishStore store(sql);
        store.ensure();
        auto sender = publisher(connection);
        sender->start();
        Bookings bookings(sql);

        m_server.stop();
        const QString key = bookings.create(QStringLiteral("Mens serveren er væk"));
        QTRY_VERIFY_WITH_TIMEOUT(!store.state().error.isEmpty(), 10000);
        QCOMPARE(store.waitingCount(), 1);

        QVERIFY(m_server.start().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 15000);
        QVERIFY(onServer(calendarOf(sql, 0), key).contains("SUMMARY:Mens serveren er væk"));
        QVERIFY(store.state().error.isEmpty());
    }

    // Two copies of the program on one database: the one holding the lease sends, each change
    // once; when it stops, the other takes over.
    void twoCopiesSendEachChangeOnce()
    {
        TestDatabase db;
        Connection first;
        Connection second;
        db.open(first);
        db.open(second);
        PublishStore store(first.database());
        store.ensure();
        auto one = publisher(first);
        auto two = publisher(second);
        QSignalSpy sentByOne(one.get(), &CalendarPublisher::bookingSent);
        QSignalSpy sentByTwo(two.get(), &CalendarPublisher::bookingSent);
        one->start();
        two->start();

        Bookings fromFirst(first.database());
        Bookings fromSecond(second.database());
        QStringList keys;
        const int changes = 6;
        for (int i = 0; i < changes; ++i) {
            Bookings &writer = i % 2 ? fromSecond : fromFirst;
            if (i < 3)
                keys << writer.create(QStringLiteral("Booking %1").arg(i));
            else
                writer.change(
                    keys.at(i - 3), [i](Appointment &a) { a.heading = QStringLiteral("Edit %1").arg(i); });
            QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 10000);
        }
        // A while longer, so that a second sending would show.
        QTest::qWait(500);
        QCOMPARE(sentByOne.count() + sentByTwo.count(), changes);
        QVERIFY(sentByOne.isEmpty() || sentByTwo.isEmpty());

        // The holder stops: the other copy sends from now on.
        const bool oneHeld = !sentByOne.isEmpty();
        (oneHeld ? one : two).reset();
        QSignalSpy &other = oneHeld ? sentByTwo : sentByOne;
        const QString late = fromFirst.create(QStringLiteral("After the first copy stopped"));
        QTRY_COMPARE_WITH_TIMEOUT(other.count(), 1, 10000);
        QCOMPARE(other.first().first().toString(), late);
        QVERIFY(
            onServer(calendarOf(first.database(), 0), late).contains("SUMMARY:After the first copy stopped"));
    }

    // The planner is the master: an event changed on the phone is put back the next time its
    // booking is sent.
    void phoneEditIsPutBack()
    {
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        PublishStore store(sql);
        store.ensure();
        auto sender = publisher(connection);
        sender->start();
        Bookings bookings(sql);
        const QString key = bookings.create(QStringLiteral("Planner"));
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 10000);

        const QString path = calendarOf(sql, 0) + QLatin1Char('/') + bookingEventName(key);
        QByteArray phone = onServer(calendarOf(sql, 0), key);
        phone.replace("SUMMARY:Planner", "SUMMARY:Phone");
        const int status = m_server.request("PUT", path, phone, { "Content-Type: text/calendar" }).status;
        QVERIFY2(status >= 200 && status < 300, qPrintable(QString::number(status)));
        bookings.change(key, [](Appointment &a) { a.notes = QStringLiteral("Changed in the planner"); });
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingCount(), 0, 10000);
        const QByteArray now = onServer(calendarOf(sql, 0), key);
        QVERIFY(now.contains("SUMMARY:Planner"));
        QVERIFY(now.contains("DESCRIPTION:Changed in the planner"));
    }
};

QTEST_MAIN(TestCalendarPublish)
#include "tst_calendarpublish.moc"
