/*
 * Tests the calendar import against files written by other programs, broken files, repeated
 * imports and a missing resource. Each test opens a fresh TestDatabase through a Connection and
 * calls importCalendar with options from the options helper. It then compares the resource's
 * bookings, read through bookingsOf, and the returned counts with the expected rows. Because
 * initTestCase fixes the local zone to Europe/Copenhagen, expected times are Copenhagen wall-clock
 * times: an event at 10:00Z on 12 February is expected as 11:00.
 */
#include "calendartestsupport.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/ical/calendarfileerror.h"
#include "data/ical/calendarimport.h"
#include "testsupport/testdatabase.h"
#include "testsupport/timezone.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// The fixed day the import horizon is measured from, so results do not depend on the real date;
// also handed to the TestDatabase of the broken-file test.
const QDate today(2024, 1, 15);

// The table name is pasted into the SQL text because a bound placeholder cannot stand for a table
// name; callers pass only fixed names.
int rowCount(QSqlDatabase db, const QString &table)
{
    // If the query fails, next() finds no row and value(0) is invalid, so toInt() gives 0.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    q.next();
    return q.value(0).toInt();
}

// The key of the one booking with this heading.
QString keyOfHeading(QSqlDatabase db, const QString &heading)
{
    // Returns an empty string when no booking has the heading; with several, whichever row the
    // query yields first.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT KEYFIELD FROM Schedules WHERE SUBJECT = ?"));
    q.addBindValue(heading);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

QString fixture(const QString &name)
{
    // MIRVO_ICS_DIR must expand to a string literal, since it is joined to "/" by literal
    // concatenation at compile time.
    return QStringLiteral(MIRVO_ICS_DIR "/") + name;
}

// A calendar of simple events, each "UID|yyyyMMddTHHmmss start|minutes|SUMMARY", in UTC.
QByteArray calendar(const QStringList &events)
{
    // Lines end in CRLF as iCalendar writes them, and a Z is appended to each time so the events
    // are in UTC.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mirvo tests//EN\r\n";
    for (const QString &event : events) {
        const QStringList f = event.split(QLatin1Char('|'));
        const QDateTime start = QDateTime::fromString(f.at(1), QStringLiteral("yyyyMMddTHHmmss"));
        // The end is the start plus the minutes field: "a|20240212T090000|60|A" gives
        // DTSTART:20240212T090000Z and DTEND:20240212T100000Z.
        const QDateTime end = start.addSecs(f.at(2).toInt() * 60);
        text += "BEGIN:VEVENT\r\nUID:" + f.at(0).toUtf8() + "\r\nDTSTART:" + f.at(1).toUtf8()
            + "Z\r\nDTEND:" + end.toString(QStringLiteral("yyyyMMddTHHmmss")).toUtf8()
            + "Z\r\nSUMMARY:" + f.at(3).toUtf8() + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// Each private slot runs as one QTest test function; a slot ending in _data supplies the rows its
// namesake runs once per row.
class TestCalendarImport : public QObject
{
    Q_OBJECT

    ImportOptions options(QSqlDatabase db, int resource, bool dryRun = false) const
    {
        ImportOptions o;
        o.resource = resource;
        // Read from the database on every call, so the options pick up opening hours written
        // earlier in the same test.
        o.dayHours = storedDayHours(db);
        o.horizon = twoYearsAfter(today);
        o.colour = 15780518;
        o.dryRun = dryRun;
        return o;
    }

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        // Pins the zone so expected wall-clock times, including the shift after the clocks go
        // forward on 31 March, are the same on every machine.
        useTimeZone("Europe/Copenhagen");
    }

    void filesOfOtherProgramsImportAsTheyMeantThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<int>("cancelled");

        // Windows zone names with their VTIMEZONE, and a zone only the file defines (UTC+3).
        QTest::newRow("Outlook")
            << "outlook.ics"
            << QStringList { "2024-02-12 10:00|11:00|Budgetmøde|Gennemgang af budget\r\n",
                   "2024-02-13 15:00|15:30|Opkald til New York|",
                   "2024-07-01 11:00|12:00|Leverandør i Istanbul|" }
            << 0;
        // UTC times, winter and summer; a cancelled event; a property unknown to libical.
        QTest::newRow("Google")
            << "google.ics"
            << QStringList { "2024-03-15 09:00|10:30|Eftersyn|Kunde: Hansen\r\nTlf. 20 30 40 50",
                   "2024-06-20 14:00|15:00|Dækskifte|" }
            << 1;
        // An IANA zone without its VTIMEZONE, and a floating time.
        QTest::newRow("Apple") << "apple.ics"
                               << QStringList { "2024-04-02 16:00|17:00|Videomøde|",
                                      "2024-04-03 08:00|09:00|Morgenmøde|" }
                               << 0;
        // Weekly, six times: one deleted (EXDATE in UTC), one moved, and still 10:00 after the
        // clocks went forward on 31 March.
        QTest::newRow("Thunderbird series")
            << "thunderbird-series.ics"
            << QStringList { "2024-03-05 10:00|10:45|Fysioterapi|Hold 2",
                   "2024-03-12 10:00|10:45|Fysioterapi|Hold 2",
                   "2024-03-27 14:00|14:45|Fysioterapi (flyttet)|Hold 2",
                   "2024-04-02 10:00|10:45|Fysioterapi|Hold 2", "2024-04-09 10:00|10:45|Fysioterapi|Hold 2" }
            << 0;
        // A file that is not UTF-8; the expected text is what its bytes mean once decoded.
        QTest::newRow("Latin-1") << "latin1.ics"
                                 << QStringList { "2024-05-06 09:00|10:00|Dækskifte på lift|Bilen står i "
                                                  "Århus\r\nØrsted kører den" }
                                 << 0;
        // The CHARSET parameter of a property, not the file as a whole, says how its value is
        // decoded; the dash, euro sign and quotes come out right only when it is honoured.
        QTest::newRow("CHARSET=windows-1252")
            << "outlook-charset.ics"
            << QStringList { "2024-05-07 09:00|10:00|Møde – pris 100 €|“Citat” fra kunden" } << 0;
        // Folded lines (one fold splits the two bytes of an "æ") and escaped , ; \ and newlines.
        QTest::newRow("folded and escaped")
            << "folded-escaped.ics"
            << QStringList { "2024-05-08 13:00|14:30|Service, olie; filter og bremser|Linje et\r\nLinje to "
                             "med "
                             "komma, semikolon; og backslash \\ slut\r\nTredje linje er meget lang og bliver "
                             "derfor foldet over flere linjer i filen, så den ikke bliver længere end "
                             "femoghalvfjerds oktetter, som standarden beder om" }
            << 0;
        // Monday open 09-17, Saturday 10-14, Sunday closed (a working day's hours then).
        QTest::newRow("all-day") << "allday.ics"
                                 << QStringList { "2024-02-19 09:00|17:00|Inventur|",
                                        "2024-02-23 08:00|16:00|Messe|", "2024-02-24 10:00|14:00|Messe|",
                                        "2024-02-25 08:00|16:00|Messe|",
                                        "2024-02-27 08:00|16:00|Lukket for kunder|" }
                                 << 0;
    }

    void filesOfOtherProgramsImportAsTheyMeantThem()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, bookings);
        QFETCH(int, cancelled);
        TestDatabase database;
        Connection c;
        database.open(c);
        // Indexes 0/1 and 10/11 hold the open and close times of Monday and Saturday, matching the
        // all-day row's expectations of 09-17 and 10-14.
        QStringList hours = OpeningHoursRow(c.database()).readTimes();
        hours[0] = QStringLiteral("09:00");
        hours[1] = QStringLiteral("17:00");
        hours[10] = QStringLiteral("10:00");
        hours[11] = QStringLiteral("14:00");
        OpeningHoursRow(c.database()).writeTimes(hours);

        const ImportCounts counts
            = importCalendar(c.database(), fileBytes(fixture(file)), options(c.database(), 0));
        // Each booking compares as "date start|end|heading|notes", in the order bookingsOf returns
        // them.
        QCOMPARE(bookingsOf(c.database(), 0), bookings);
        // Every expected booking counts as added; cancelled events produce no booking and are
        // counted apart.
        QCOMPARE(counts.added, bookings.size());
        QCOMPARE(counts.cancelled, cancelled);
    }

    void brokenFilesAreRefusedWithReasonAndLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");

        const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//x//EN\nBEGIN:VEVENT\nUID:a\n";
        const QByteArray tail = "END:VEVENT\nEND:VCALENDAR\n";
        const QByteArray times = "DTSTART:20240212T100000\nDTEND:20240212T110000\n";
        QTest::newRow("plain text") << QByteArray("Kære kunde\nHer er din tid.\n") << 1
                                    << "not an iCalendar file";
        QTest::newRow("empty") << QByteArray() << 1 << "holds no BEGIN:VCALENDAR";
        QTest::newRow("vCard") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Anne Holm\nEND:VCARD\n") << 1
                               << "begins with BEGIN:VCARD";
        QTest::newRow("event not closed") << head + times + "END:VCALENDAR\n"
                                          << 8 << "closes BEGIN:VEVENT of line 4";
        QTest::newRow("calendar not closed") << head + times + "END:VEVENT\n"
                                             << 8 << "ends before END:VCALENDAR";
        QTest::newRow("line after the calendar") << head + times + tail + "noget andet\n"
                                                 << 10 << "outside the calendar";
        QTest::newRow("unreadable date")
            << head + "DTSTART:2024021T100000\nDTEND:20240212T110000\n" + tail << 6 << "DATE-TIME";
        QTest::newRow("date that does not exist")
            << head + "DTSTART:20240230T100000\nDTEND:20240230T110000\n" + tail << 6 << "does not exist";
        QTest::newRow("unknown zone")
            << head + "DTSTART;TZID=Mars/Olympus:20240212T100000\nDTEND:20240212T110000\n" + tail << 6
            << "Mars/Olympus";
        QTest::newRow("end before start") << head + "DTSTART:20240212T100000\nDTEND:20240212T090000\n" + tail
                                          << 7 << "ends before it starts";
        // With no DTSTART at all, the error points at the BEGIN:VEVENT line, 4.
        QTest::newRow("no start") << head + "DTEND:20240212T090000\n" + tail << 4 << "no DTSTART";
        QTest::newRow("no UID") << QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\n") + times + tail
                                << 3 << "no UID";
        QTest::newRow("unknown character set")
            << head + "SUMMARY;CHARSET=x-klingon:Qapla'\n" + times + tail << 6 << "x-klingon";
        QTest::newRow("rule without end, every second")
            << head + times + "RRULE:FREQ=SECONDLY\n" + tail << 8 << "more than 100000 occurrences";
    }

    void brokenFilesAreRefusedWithReasonAndLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(QString, reason);
        TestDatabase database(true, today);
        Connection c;
        database.open(c);
        // Taken before the good import, which goes to resource 1, so resource 0's list stays
        // comparable.
        const QStringList before = bookingsOf(c.database(), 0);
        // A good file first, so that the table of imports is there to stay unchanged.
        importCalendar(c.database(), calendar({ "good|20240110T090000|30|Godt" }), options(c.database(), 1));
        const int imported = rowCount(c.database(), QStringLiteral("CalendarImports"));
        try {
            // QFAIL is reached only if the broken file imports without throwing.
            importCalendar(c.database(), content, options(c.database(), 0));
            QFAIL("the file was taken");
        } catch (const CalendarFileError &e) {
            // The reason only has to contain the expected text, while the line must match exactly.
            QVERIFY2(e.reason().contains(reason), qPrintable(e.message()));
            QCOMPARE(e.line(), line);
        }
        QCOMPARE(bookingsOf(c.database(), 0), before);
        // The table of imports must not grow either, so a refused file leaves no trace.
        QCOMPARE(rowCount(c.database(), QStringLiteral("CalendarImports")), imported);
    }

    // The file again, changed: what the planner still holds as imported follows the file; what
    // the user changed or deleted in the planner since stays so; nothing is doubled.
    void importingAgainUpdatesByUidAndKeepsThePlannersChanges()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        const ImportCounts first = importCalendar(db,
            calendar({ "a|20240212T090000|60|A", "b|20240213T090000|60|B", "c|20240214T090000|60|C" }),
            options(db, 0));
        // All three events are new on the first import.
        QCOMPARE(first, (ImportCounts { 3, 0, 0, 0, 0, 0 }));

        // In the planner: B gets another heading, C is deleted.
        AppointmentStore store(db);
        const auto b = store.findByKey(keyOfHeading(db, QStringLiteral("B")));
        QVERIFY(b);
        Appointment edited = *b;
        edited.heading = QStringLiteral("B, som kunden ønsker");
        store.update(b->key, edited);
        const auto cRow = store.findByKey(keyOfHeading(db, QStringLiteral("C")));
        QVERIFY(cRow);
        store.remove(cRow->key);

        const QByteArray second = calendar({ "a|20240212T100000|60|A flyttet", "b|20240213T090000|60|B2",
            "c|20240214T090000|60|C2", "d|20240215T090000|30|D" });
        const QStringList beforeDryRun = bookingsOf(db, 0);
        const ImportCounts wouldBe = importCalendar(db, second, options(db, 0, true));
        QCOMPARE(wouldBe, (ImportCounts { 1, 1, 0, 1, 1, 0 }));
        QCOMPARE(bookingsOf(db, 0), beforeDryRun);

        QCOMPARE(importCalendar(db, second, options(db, 0)), wouldBe);
        // A moves to 10:00Z, 11:00 in Copenhagen, with its new heading. B keeps the heading edited
        // in the planner rather than B2, C stays deleted despite C2, and D is new.
        QCOMPARE(bookingsOf(db, 0),
            (QStringList { "2024-02-12 11:00|12:00|A flyttet|",
                "2024-02-13 10:00|11:00|B, som kunden ønsker|", "2024-02-15 10:00|10:30|D|" }));

        // A third import of the same file gives different counts and still three bookings, so
        // nothing is added twice.
        QCOMPARE(importCalendar(db, second, options(db, 0)), (ImportCounts { 0, 0, 2, 1, 1, 0 }));
        QCOMPARE(bookingsOf(db, 0).size(), 3);
    }

    void aResourceThatDoesNotExistWritesNothing()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        // The fresh database has no resource 7, so the import throws MirvoError.
        QVERIFY_THROWS_EXCEPTION(MirvoError,
            importCalendar(c.database(), calendar({ "a|20240212T090000|60|A" }), options(c.database(), 7)));
        QCOMPARE(rowCount(c.database(), QStringLiteral("Schedules")), 0);
        // The table of imports is looked up without regard to case, since the engine may report
        // table names in another case.
        QVERIFY(!c.database().tables().contains(QStringLiteral("CalendarImports"), Qt::CaseInsensitive));
    }
};

// Builds main without a GUI application, which these database tests do not need.
QTEST_GUILESS_MAIN(TestCalendarImport)
#include "tst_calendarimport.moc"
