#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "appointments/serieschanges.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/seriestables.h"
#include "data/sqlvalues.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>

Q_DECLARE_METATYPE(SeriesScope)

namespace {

// Tuesday 16 June 2026, 10:00-11:00, six weeks in a row; "today" is the third Tuesday.
const QDateTime firstStart = wallClock(QDate(2026, 6, 16), QTime(10, 0));
const QDate today = firstStart.date().addDays(14);

QDateTime week(int n, QTime time = QTime(10, 0))
{
    return wallClock(firstStart.date().addDays(7 * n), time);
}

Appointment first()
{
    Appointment a;
    a.start = firstStart;
    a.end = firstStart.addSecs(3600);
    a.heading = QStringLiteral("Fysioterapi");
    a.colour = 255;
    a.resource = 2;
    return a;
}

// The program's services on a database with the tables of repeating bookings, turned on.
struct Desk
{
    TestDatabase db;
    Connection connection;
    std::unique_ptr<AppointmentChanges> changes;
    int announcements = 0;
    const ConflictQuestion ask = [](StoredRow) { return ConflictChoice::Mine; };

    Desk()
    {
        db.open(connection);
        ensureSeriesTables(connection.database());
        changes = std::make_unique<AppointmentChanges>(connection.database());
        series().setEnabled(true);
        series().setToday([] { return today; });
        QObject::connect(changes.get(), &AppointmentChanges::changed, [this] { ++announcements; });
    }

    SeriesChanges &series() { return changes->series(); }

    // Every appointment as "week hh:mm heading", in order of start.
    QStringList rows() const
    {
        QSqlQuery q(connection.database());
        q.exec(QStringLiteral("SELECT STARTTIME, SUBJECT FROM Schedules ORDER BY STARTTIME"));
        QStringList rows;
        while (q.next()) {
            const QDateTime start = fromSqlDateTime(q.value(0));
            rows << QStringLiteral("%1 %2 %3")
                        .arg(firstStart.date().daysTo(start.date()) / 7)
                        .arg(start.time().toString(QStringLiteral("hh:mm")), q.value(1).toString());
        }
        return rows;
    }

    // The key of the row that holds the occurrence of week `n`.
    Appointment occurrence(int n) const
    {
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT %1 FROM Schedules WHERE STARTTIME >= ? AND STARTTIME < ?")
                      .arg(appointmentColumns()));
        q.addBindValue(toSqlDateTime(wallClock(week(n).date(), QTime(0, 0))));
        q.addBindValue(toSqlDateTime(wallClock(week(n).date().addDays(1), QTime(0, 0))));
        q.exec();
        return q.next() ? appointmentFromQuery(q) : Appointment {};
    }
};

QStringList weeks(
    const QString &heading, const QList<int> &numbers, const QString &time = QStringLiteral("10:00"))
{
    QStringList rows;
    for (const int n : numbers)
        rows << QStringLiteral("%1 %2 %3").arg(n).arg(time, heading);
    return rows;
}

} // namespace

// The three answers to "which occurrences?" on a series of six, with the second occurrence
// moved to 11:00 on its own before: only this one changes; this and the following split the
// series there; all changes it from today (the third week) on, the past and its exception kept.
class TestSeriesChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void editTakesTheScope_data()
    {
        QTest::addColumn<SeriesScope>("scope");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("expected");
        const QString same = QStringLiteral("FREQ=WEEKLY;COUNT=6");
        const QStringList past = weeks(QStringLiteral("Fysioterapi"), { 0 })
            + weeks(QStringLiteral("Fysioterapi"), { 1 }, QStringLiteral("11:00"));
        QTest::newRow("only this") << SeriesScope::OnlyThis << same
                                   << past + weeks(QStringLiteral("Fysioterapi"), { 2 })
                + weeks(QStringLiteral("Ny"), { 3 }) + weeks(QStringLiteral("Fysioterapi"), { 4, 5 });
        QTest::newRow("this and following")
            << SeriesScope::ThisAndFollowing << same
            << past + weeks(QStringLiteral("Fysioterapi"), { 2 }) + weeks(QStringLiteral("Ny"), { 3, 4, 5 });
        QTest::newRow("all") << SeriesScope::All << same
                             << past + weeks(QStringLiteral("Ny"), { 2, 3, 4, 5 });
        // "Ingen" from this one on: the series ends with it.
        QTest::newRow("no longer repeated")
            << SeriesScope::ThisAndFollowing << QString()
            << past + weeks(QStringLiteral("Fysioterapi"), { 2 }) + weeks(QStringLiteral("Ny"), { 3 });
    }
    void editTakesTheScope()
    {
        QFETCH(SeriesScope, scope);
        QFETCH(QString, rule);
        QFETCH(QStringList, expected);
        // GIVEN a weekly series of six with its second occurrence moved on its own
        Desk desk;
        QVERIFY(desk.series().create(first(), QStringLiteral("FREQ=WEEKLY;COUNT=6")));
        const Appointment second = desk.occurrence(1);
        QVERIFY(desk.changes->move(second, week(1, QTime(11, 0)), week(1, QTime(12, 0)), 2, desk.ask));
        const QStringList before = desk.rows();
        // WHEN the fourth is given a new heading for the scope
        const Appointment fourth = desk.occurrence(3);
        Appointment values = fourth;
        values.heading = QStringLiteral("Ny");
        const std::optional<OccurrenceLink> link = desk.series().occurrenceOf(fourth.key);
        QVERIFY(link);
        QVERIFY(desk.series().edit(*link, scope, fourth, values, rule, desk.ask));
        // THEN the occurrences of the scope have it
        QCOMPARE(desk.rows(), expected);
        // AND one undo takes the whole change back, one redo makes it again
        QVERIFY(desk.changes->undo(desk.ask));
        QCOMPARE(desk.rows(), before);
        QVERIFY(desk.changes->redo(desk.ask));
        QCOMPARE(desk.rows(), expected);
    }

    void deleteTakesTheScope_data()
    {
        QTest::addColumn<SeriesScope>("scope");
        QTest::addColumn<QStringList>("expected");
        const QString heading = QStringLiteral("Fysioterapi");
        QTest::newRow("only this") << SeriesScope::OnlyThis << weeks(heading, { 0, 1, 2, 4, 5 });
        QTest::newRow("this and following") << SeriesScope::ThisAndFollowing << weeks(heading, { 0, 1, 2 });
        QTest::newRow("all") << SeriesScope::All << weeks(heading, { 0, 1 });
    }
    void deleteTakesTheScope()
    {
        QFETCH(SeriesScope, scope);
        QFETCH(QStringList, expected);
        Desk desk;
        QVERIFY(desk.series().create(first(), QStringLiteral("FREQ=WEEKLY;COUNT=6")));
        const QStringList before = desk.rows();
        const std::optional<OccurrenceLink> link = desk.series().occurrenceOf(desk.occurrence(3).key);
        QVERIFY(link);
        desk.series().remove(*link, scope);
        QCOMPARE(desk.rows(), expected);
        QVERIFY(desk.changes->undo(desk.ask));
        QCOMPARE(desk.rows(), before);
    }

    void offChangesOccurrencesAsPlainAppointments()
    {
        // GIVEN a series, and repeating bookings turned off afterwards
        Desk desk;
        QVERIFY(desk.series().create(first(), QStringLiteral("FREQ=WEEKLY;COUNT=3")));
        desk.series().setEnabled(false);
        // THEN no appointment is an occurrence, and an edit is a plain one
        const Appointment second = desk.occurrence(1);
        QVERIFY(!desk.series().occurrenceOf(second.key));
        Appointment values = second;
        values.heading = QStringLiteral("Ny");
        QVERIFY(desk.changes->edit(second, values, desk.ask));
        QCOMPARE(desk.rows(),
            weeks(QStringLiteral("Fysioterapi"), { 0 }) + weeks(QStringLiteral("Ny"), { 1 })
                + weeks(QStringLiteral("Fysioterapi"), { 2 }));
    }
};

QTEST_MAIN(TestSeriesChanges)
#include "tst_serieschanges.moc"
