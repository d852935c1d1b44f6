#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/ical/calendarimport.h"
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
    int hour = 9;
    for (const QString &event : events) {
        const QStringList f = event.split(QLatin1Char('|'));
        const auto at
            = [](int h) { return QStringLiteral("20240304T%1").arg(h * 10000, 6, 10, QLatin1Char('0')); };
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
    o.dayHours = [](const QDate &) { return DaySpan { QTime(8, 0), QTime(16, 0) }; };
    o.horizon = wallClock(QDate(2026, 1, 1), QTime(0, 0));
    o.colour = 15780518;
    return o;
}

// The headings of every booking, sorted.
QStringList headings(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT SUBJECT FROM Schedules ORDER BY SUBJECT"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void setHeading(QSqlDatabase db, const QString &from, const QString &to)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Schedules SET SUBJECT = ? WHERE SUBJECT = ?"));
    q.addBindValue(to);
    q.addBindValue(from);
    QVERIFY(q.exec());
}

ConflictChoice keepTheirs(StoredRow)
{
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
        MIRVO_REQUIRE_TEST_ENGINE();
        useTimeZone("Europe/Copenhagen");
    }

    void importIsOneStep_data()
    {
        QTest::addColumn<QByteArray>("before"); // imported first, outside the history
        QTest::addColumn<QByteArray>("file"); // then imported through the door
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("undone");
        QTest::newRow("new bookings")
            << QByteArray()
            << calendar({ QStringLiteral("a|Alma"), QStringLiteral("b|Bo"), QStringLiteral("c|Cai") })
            << QStringList { QStringLiteral("Alma"), QStringLiteral("Bo"), QStringLiteral("Cai") }
            << QStringList {};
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
        if (!before.isEmpty())
            importCalendar(sql, before, options());
        AppointmentChanges changes(sql);
        QSignalSpy announced(&changes, &AppointmentChanges::changed);

        const ImportResult result = changes.importBookings(planImport(sql, file, options()));
        QCOMPARE(headings(sql), imported);
        QCOMPARE(announced.count(), result.changes.size());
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

        const ImportPlan plan = planImport(
            sql, calendar({ QStringLiteral("a|Alma Hansen"), QStringLiteral("b|Bo Berg") }), options());
        QCOMPARE(plan.counts().changed, 2);
        setHeading(other.database(), QStringLiteral("Alma"), QStringLiteral("Alma, by phone"));
        const ImportResult result = changes.importBookings(plan);
        QCOMPARE(result.counts.changed, 1);
        QCOMPARE(result.counts.keptEdited, 1);
        QCOMPARE(
            headings(sql), (QStringList { QStringLiteral("Alma, by phone"), QStringLiteral("Bo Berg") }));

        setHeading(other.database(), QStringLiteral("Bo Berg"), QStringLiteral("Bo, moved"));
        changes.undo(keepTheirs);
        QCOMPARE(
            headings(sql), (QStringList { QStringLiteral("Alma, by phone"), QStringLiteral("Bo, moved") }));
    }
};

QTEST_MAIN(TestCalendarImportChanges)
#include "tst_calendarimportchanges.moc"
