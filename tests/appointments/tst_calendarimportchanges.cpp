/*
 * Tests importing a calendar through AppointmentChanges::importBookings, each test on its own
 * TestDatabase. A test builds iCalendar text with calendar(), makes a plan of it with planImport
 * and hands the plan to importBookings, then reads the sorted Schedules headings back to see what
 * was written. Undo and redo go through the change history with keepTheirs, which keeps the other
 * side's row in every conflict. A second Connection to the same database stands for another
 * workstation that edits or books between plan, question and write. Clash questions come from
 * setGroupCheck: a reader of clashes and an asker that throws UserDeclined to say no.
 */
#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "appointments/groupclashes.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/ical/calendarimport.h"
#include "platform/guid.h"
#include "platform/userdeclined.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/timezone.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// A calendar of three one-hour events on 4 March 2024 at 09:00, 10:00 and 11:00 (floating
// times, taken as written), each "UID|SUMMARY".
QByteArray calendar(const QStringList &events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mirvo tests//EN\r\n";
    // The n-th event starts at 8 + n o'clock and lasts one hour; a fourth would start at 12:00.
    int hour = 9;
    for (const QString &event : events) {
        const QStringList f = event.split(QLatin1Char('|'));
        // h * 10000 padded to six digits gives hhmmss: 9 becomes "090000", so DTSTART reads
        // 20240304T090000, with no zone.
        const auto at
            = [](int h) { return QStringLiteral("20240304T%1").arg(h * 10000, 6, 10, QLatin1Char('0')); };
        // Each entry must hold a |; the text after it becomes the SUMMARY that headings() reads
        // back.
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:%2\r\n"
                               "DTEND:%3\r\nSUMMARY:%4\r\nEND:VEVENT\r\n")
                    .arg(f.at(0), at(hour), at(hour + 1), f.at(1))
                    .toUtf8();
        ++hour;
    }
    return text + "END:VCALENDAR\r\n";
}

ImportOptions options()
{
    ImportOptions o;
    o.resource = 0;
    // Every date gets the same 08:00-16:00 span, which holds all three events of 09:00-12:00.
    o.dayHours = [](const QDate &) { return DaySpan { QTime(8, 0), QTime(16, 0) }; };
    // The horizon lies well after the 2024 events.
    o.horizon = wallClock(QDate(2026, 1, 1), QTime(0, 0));
    o.colour = 15780518;
    return o;
}

// The headings of every booking, sorted.
QStringList headings(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Sorted, so comparisons don't depend on the order rows were written in or brought back by
    // undo and redo.
    q.exec(QStringLiteral("SELECT SUBJECT FROM Schedules ORDER BY SUBJECT"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void setHeading(QSqlDatabase db, const QString &from, const QString &to)
{
    QSqlQuery q(db);
    // Renames every row with exactly that heading through the connection given; the tests pass the
    // other one to act as another workstation.
    q.prepare(QStringLiteral("UPDATE Schedules SET SUBJECT = ? WHERE SUBJECT = ?"));
    q.addBindValue(to);
    q.addBindValue(from);
    QVERIFY(q.exec());
}

// A booking of resource 0 on 4 March 2024, written outside the door.
void book(QSqlDatabase db, const QString &heading, int hour, int minute)
{
    // Written with AppointmentStore and a fresh key, bypassing AppointmentChanges; it lasts one
    // hour, so 9:30 gives 09:30-10:30.
    Appointment a;
    a.key = newGuid();
    a.start = wallClock(QDate(2024, 3, 4), QTime(hour, minute));
    a.end = a.start.addSecs(3600);
    a.heading = heading;
    AppointmentStore(db).insert(a);
}

ConflictChoice keepTheirs(StoredRow)
{
    // Ignores the row and keeps the other side's version in every conflict of undo or redo.
    return ConflictChoice::Theirs;
}

} // namespace

// A calendar file imported in the program goes through the one door of changes: one
// transaction, one step of undo, every row announced, and nothing another workstation changed
// meanwhile overwritten.
class TestCalendarImportChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fixed zone makes the wall-clock times read the same on any machine.
        MIRVO_REQUIRE_TEST_ENGINE();
        useTimeZone("Europe/Copenhagen");
    }

    void importIsOneStep_data()
    {
        QTest::addColumn<QByteArray>("before"); // imported first, outside the history
        QTest::addColumn<QByteArray>("file"); // then imported through the door
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("undone");
        // With nothing imported before, undo leaves no bookings at all.
        QTest::newRow("new bookings")
            << QByteArray()
            << calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo"), QStringLiteral("c|Cai") })
            << QStringList { QStringLiteral("Alma"), QStringLiteral("Bo"), QStringLiteral("Cai") }
            << QStringList {};
        // Alma renamed, Bo unchanged and Cai new; undo brings Alma back and removes Cai.
        QTest::newRow("changed and new")
            << calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo") })
            << calendar({ QStringLiteral("a|Alma Hansen"), QStringLiteral("b|Bo"), QStringLiteral("c|Cai") })
            << QStringList { QStringLiteral("Alma Hansen"), QStringLiteral("Bo"), QStringLiteral("Cai") }
            << QStringList { QStringLiteral("Alma"), QStringLiteral("Bo") };
    }
    void importIsOneStep()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, undone);
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        // Imported without AppointmentChanges, so it is no step of the history counted below.
        if (!before.isEmpty())
            importCalendar(sql, before, options());
        AppointmentChanges changes(sql);
        // The spy is attached before the import so every announcement is counted.
        QSignalSpy announced(&changes, &AppointmentChanges::changed);

        const ImportResult result = changes.importBookings(planImport(sql, file, options()));
        QCOMPARE(headings(sql), imported);
        // One changed signal per row change in the result.
        QCOMPARE(announced.count(), result.changes.size());
        // The whole import is one history step, so one undo reverts all of it and one redo writes
        // it again.
        QCOMPARE(changes.history().count(), 1);

        QVERIFY(changes.undo(keepTheirs));
        QCOMPARE(headings(sql), undone);
        QVERIFY(changes.redo(keepTheirs));
        QCOMPARE(headings(sql), imported);
    }

    // Another workstation changes a booking after the preview was read, or after the import:
    // its version stays, in the import and in the undo.
    void otherWorkstationsVersionStays()
    {
        TestDatabase db;
        Connection connection;
        Connection other;
        db.open(connection);
        db.open(other);
        QSqlDatabase sql = connection.database();
        importCalendar(sql, calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo") }), options());
        AppointmentChanges changes(sql);

        // The plan reads both rows while they are still Alma and Bo, so it counts two changes.
        const ImportPlan plan = planImport(
            sql, calendar({ QStringLiteral("a|Alma Hansen"), QStringLiteral("b|Bo Berg") }), options());
        QCOMPARE(plan.counts().changed, 2);
        // Alma is edited after the plan was read; the import keeps that edit, counting it as
        // keptEdited and changing only Bo.
        setHeading(other.database(), QStringLiteral("Alma"), QStringLiteral("Alma, by phone"));
        const ImportResult result = changes.importBookings(plan);
        QCOMPARE(result.counts.changed, 1);
        QCOMPARE(result.counts.keptEdited, 1);
        QCOMPARE(
            headings(sql), (QStringList { QStringLiteral("Alma, by phone"), QStringLiteral("Bo Berg") }));

        // Bo is edited after the import; undo with keepTheirs leaves "Bo, moved" rather than
        // bringing back Bo.
        setHeading(other.database(), QStringLiteral("Bo Berg"), QStringLiteral("Bo, moved"));
        changes.undo(keepTheirs);
        QCOMPARE(
            headings(sql), (QStringList { QStringLiteral("Alma, by phone"), QStringLiteral("Bo, moved") }));
    }

    // With the clash check on, an import asks once, naming every booking that overlaps another,
    // and writes nothing at no. A booking another workstation makes while the question is open
    // is asked about before anything is written.
    void clashesAskedOnce_data()
    {
        QTest::addColumn<int>("storedHour"); // "Stored" hh:30-hh+1:30
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("bookedMeanwhile"); // "Elsewhere" 11:00 while the first question is open
        QTest::addColumn<QList<int>>("asked"); // the clashes of each question
        QTest::addColumn<QStringList>("written");
        const QStringList all { QStringLiteral("Alma"), QStringLiteral("Bo"), QStringLiteral("Cai"),
            QStringLiteral("Stored") };
        QTest::newRow("no clash") << 13 << QList<bool>() << false << QList<int>() << all;
        // Stored at 09:30-10:30 overlaps Alma 09:00-10:00 and Bo 10:00-11:00: two clashes in one
        // question.
        QTest::newRow("answered no") << 9 << QList<bool> { false } << false << QList<int> { 2 }
                                     << QStringList { QStringLiteral("Stored") };
        QTest::newRow("answered yes") << 9 << QList<bool> { true } << false << QList<int> { 2 } << all;
        // Elsewhere 11:00-12:00 lands on Cai while the first question is open, so a second
        // question with three clashes comes before anything is written.
        QTest::newRow("booked meanwhile, yes")
            << 9 << QList<bool> { true, true } << true << QList<int> { 2, 3 }
            << QStringList { QStringLiteral("Alma"), QStringLiteral("Bo"), QStringLiteral("Cai"),
                   QStringLiteral("Elsewhere"), QStringLiteral("Stored") };
        // Yes, then no: nothing of the import is written, while Elsewhere and Stored, written
        // apart from the import, stay.
        QTest::newRow("booked meanwhile, no")
            << 9 << QList<bool> { true, false } << true << QList<int> { 2, 3 }
            << QStringList { QStringLiteral("Elsewhere"), QStringLiteral("Stored") };
    }
    void clashesAskedOnce()
    {
        QFETCH(int, storedHour);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, bookedMeanwhile);
        QFETCH(QList<int>, asked);
        QFETCH(QStringList, written);
        TestDatabase db;
        Connection connection;
        Connection other;
        db.open(connection);
        db.open(other);
        QSqlDatabase sql = connection.database();
        // storedHour 9 gives 09:30-10:30; 13 gives 13:30-14:30, clear of every event.
        book(sql, QStringLiteral("Stored"), storedHour, 30);
        AppointmentChanges changes(sql);
        QList<int> questions;
        // The first function reads the clashes of the rows about to be written; the second asks
        // about them and says no by throwing UserDeclined.
        changes.setGroupCheck(
            { [&](const QList<AppointmentChange> &rows) { return readGroupClashes(sql, rows, false); },
                [&](const QList<Clash> &clashes) {
                    questions << int(clashes.size());
                    // Booked through the other connection during the first question only, so only
                    // a later read can see it.
                    if (bookedMeanwhile && questions.size() == 1)
                        book(other.database(), QStringLiteral("Elsewhere"), 11, 0);
                    // value() gives false past the end of answers, so an unplanned extra question
                    // declines.
                    if (!answers.value(questions.size() - 1))
                        throw UserDeclined();
                } });

        const QByteArray file
            = calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo"), QStringLiteral("c|Cai") });
        try {
            changes.importBookings(planImport(sql, file, options()));
        } catch (const UserDeclined &) {
            QVERIFY(!answers.last());
        }
        // No clash means no question at all.
        QCOMPARE(questions, asked);
        QCOMPARE(headings(sql), written);
    }

    // Redoing an import writes its bookings again: the same question, and no writes nothing.
    void redoAsksAgain()
    {
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QSqlDatabase sql = connection.database();
        AppointmentChanges changes(sql);
        // Imported before any group check is set, so nothing is asked here.
        changes.importBookings(
            planImport(sql, calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo") }), options()));
        QVERIFY(changes.undo(keepTheirs));
        // Stored 09:30-10:30 is booked after the undo and overlaps both Alma and Bo once they come
        // back.
        book(sql, QStringLiteral("Stored"), 9, 30);
        QList<int> questions;
        changes.setGroupCheck(
            { [&](const QList<AppointmentChange> &rows) { return readGroupClashes(sql, rows, false); },
                [&](const QList<Clash> &clashes) {
                    questions << int(clashes.size());
                    // Every question is declined.
                    throw UserDeclined();
                } });

        // Redo writes through the same check, so it asks too, and the decline leaves redo as the
        // exception.
        QVERIFY_THROWS_EXCEPTION(UserDeclined, changes.redo(keepTheirs));
        QCOMPARE(questions, QList<int> { 2 });
        QCOMPARE(headings(sql), QStringList { QStringLiteral("Stored") });
        // The declined redo stays available.
        QVERIFY(changes.history().canRedo());
    }
};

QTEST_MAIN(TestCalendarImportChanges)
#include "tst_calendarimportchanges.moc"
