/*
 * Tests calendar export to iCalendar text and import back from it. Bookings and series are written
 * into a fresh database through the stores, exported with exportCalendar into a buffer, and the
 * text is then read by libical, by a separate Python reader, or imported into another database
 * with importCalendar. Times are wall-clock times in the one zone set in initTestCase. Events and
 * bookings are compared as sorted strings, so the order in which they are written does not matter.
 */
#include "calendartestsupport.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/ical/calendarexport.h"
#include "data/ical/calendarimport.h"
#include "data/resourcestore.h"
#include "data/seriesstore.h"
#include "data/seriestables.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"
#include "testsupport/timezone.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <libical/ical.h>

namespace {

// The day the import horizon counts from; exported also passes noon UTC of this same day to
// exportCalendar.
const QDate today(2024, 1, 15);
// Used both for useTimeZone and as the zone exportCalendar is given, so the local times the tests
// build and the TZID in the output agree.
const QByteArray zone = "Europe/Copenhagen";

// The minute defaults to zero, so at(2, 12, 10) is 12 February 2024 at 10:00.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return wallClock(QDate(2024, month, day), QTime(hour, minute));
}

// The colour defaults to 15780518, the same number importInto sets as the import colour.
Appointment booking(const QString &key, const QDateTime &start, const QDateTime &end, const QString &heading,
    int resource, const QString &notes = QString(), qint64 colour = 15780518)
{
    Appointment a;
    a.key = key;
    a.start = start;
    a.end = end;
    a.heading = heading;
    a.notes = notes;
    a.resource = resource;
    a.colour = colour;
    return a;
}

// An empty filter puts no limit on resources or days, which the "everything" row of the filter
// test relies on.
QByteArray exported(QSqlDatabase db, const ExportFilter &filter = {})
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    exportCalendar(db, filter, out, zone, QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC));
    return out.data();
}

// The VEVENTs of a calendar text as libical reads them, each as "SUMMARY" plus, for the events
// of a series, " RRULE ..." / " EXDATE ..." / " RECURRENCE-ID ...".
QStringList eventsRead(const QByteArray &text)
{
    // The parsed tree is freed once all events are read, so the returned strings are copies of
    // what it held.
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    QStringList events;
    for (icalcomponent *e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        QString line = QString::fromUtf8(icalcomponent_get_summary(e));
        for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(p);
            // All other properties, such as UID or DTSTAMP, are left out, so only the summary and
            // the series properties are compared.
            if (kind == ICAL_RRULE_PROPERTY || kind == ICAL_EXDATE_PROPERTY
                || kind == ICAL_RECURRENCEID_PROPERTY)
                line += QLatin1Char(' ') + QString::fromUtf8(icalproperty_as_ical_string(p)).trimmed();
        }
        events << line;
    }
    icalcomponent_free(calendar);
    // Sorting removes any dependence on the order in which the export writes its events.
    events.sort();
    return events;
}

// Every booking as "resource|start|end|heading|notes|colour", sorted: a database's bookings
// without their keys.
QStringList allBookings(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT %1 FROM Schedules").arg(appointmentColumns()));
    QStringList rows;
    while (q.next()) {
        const Appointment a = appointmentFromQuery(q);
        // The key is left out, so two databases that hold the same bookings under different keys
        // compare equal.
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(a.resource)
                    .arg(a.start.toString(Qt::ISODate), a.end.toString(Qt::ISODate), a.heading, a.notes)
                    .arg(a.colour);
    }
    rows.sort();
    return rows;
}

// The Schedules row of each occurrence a change made, by RECURRENCE-ID.
QMap<QDateTime, QString> rowKeys(const SeriesChange &change)
{
    QMap<QDateTime, QString> keys;
    for (const RowChange<OccurrenceLink> &link : change.links) {
        // Only links with an after state are mapped; a link with no after state is skipped.
        if (link.after)
            keys.insert(link.after->recurrenceId, link.after->rowKey);
    }
    return keys;
}

// Day hours come from the target database itself, and the colour is the one booking() uses by
// default.
ImportOptions importInto(QSqlDatabase db, int resource)
{
    ImportOptions o;
    o.resource = resource;
    o.dayHours = storedDayHours(db);
    o.horizon = twoYearsAfter(today);
    o.colour = 15780518;
    return o;
}

} // namespace

class TestCalendarExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        // The tests' wall-clock times are read in this zone: at(2, 12, 10) is 09:00 UTC in winter,
        // and at(7, 1, 8, 30) is 06:30 UTC in summer, as the Python test checks.
        useTimeZone(zone);
    }

    // python-icalendar, written apart from libical, reads every field as written: texts with
    // commas, semicolons, backslashes, quotes and line breaks, a heading folded over lines, the
    // zone, and times that are the same moments in winter and in summer.
    void aSecondReaderReadsEveryField()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        // The resource's name is what the export writes as LOCATION.
        ResourceStore(db).insertResourceAs(1, QStringLiteral("Anne Holm"));
        AppointmentStore store(db);
        const QString longHeading = QStringLiteral("Eftersyn af varevogn, udskiftning af bremseklodser ")
            + QStringLiteral("og -skiver foran og bag, ny olie; kunden henter kl. 17 – ring først ☎");
        // The heading has a comma and a semicolon, the notes have CRLF line breaks, a backslash
        // and quotes, and colour 65535 must come back as X-MIRVO-COLOR.
        store.insert(booking(QStringLiteral("{0A6B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D}"), at(2, 12, 10),
            at(2, 12, 11), QStringLiteral("Service, olie; filter"), 1,
            QStringLiteral("Linje et\r\nLinje to med \\ og \"citat\"\r\n"), 65535));
        // Resource 0 with no notes, in summer time: LOCATION must be "System" and DESCRIPTION
        // absent, and the long heading has to be folded over lines and unfolded again.
        store.insert(booking(QStringLiteral("{1B2C3D4E-5F6A-4B7C-9D8E-0F1A2B3C4D5E}"), at(7, 1, 8, 30),
            at(7, 1, 17, 45), longHeading, 0));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.ics"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exported(db));
        file.close();
        QProcess python;
        // The reader prints JSON on standard output with "zones" and "events"; if it exits with
        // any code other than 0, its standard error becomes the failure message.
        python.start(
            QStringLiteral("/usr/bin/python3"), { QStringLiteral(MIRVO_ICS_DIR "/readics.py"), path });
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

        QCOMPARE(read.value("zones").toArray(), QJsonArray { "Europe/Copenhagen" });
        const QJsonArray events = read.value("events").toArray();
        QCOMPARE(events.size(), 2);
        QJsonObject winter = events.at(0).toObject();
        QJsonObject summer = events.at(1).toObject();
        // The reader's event order is not relied on, so the two events are told apart by UID; the
        // UID is the key without its braces.
        if (winter.value("UID") != "0A6B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D")
            std::swap(winter, summer);
        QCOMPARE(winter.value("UID").toString(), QStringLiteral("0A6B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D"));
        QCOMPARE(winter.value("SUMMARY").toString(), QStringLiteral("Service, olie; filter"));
        // The CRLF line breaks in the notes come back as plain LF.
        QCOMPARE(winter.value("DESCRIPTION").toString(),
            QStringLiteral("Linje et\nLinje to med \\ og \"citat\"\n"));
        QCOMPARE(winter.value("LOCATION").toString(), QStringLiteral("Anne Holm"));
        QCOMPARE(winter.value("X-MIRVO-COLOR").toString(), QStringLiteral("65535"));
        const QJsonObject winterStart = winter.value("DTSTART").toObject();
        QCOMPARE(winterStart.value("local").toString(), QStringLiteral("2024-02-12T10:00:00"));
        QCOMPARE(winterStart.value("tzid").toString(), QStringLiteral("Europe/Copenhagen"));
        // Copenhagen in February is one hour ahead of UTC, so 10:00 local is 09:00 UTC.
        QCOMPARE(winterStart.value("utc").toString(), QStringLiteral("2024-02-12T09:00:00"));
        QCOMPARE(
            winter.value("DTEND").toObject().value("utc").toString(), QStringLiteral("2024-02-12T10:00:00"));

        QCOMPARE(summer.value("SUMMARY").toString(), longHeading);
        QCOMPARE(summer.value("LOCATION").toString(), QStringLiteral("System"));
        QVERIFY(!summer.contains("DESCRIPTION"));
        // In July the offset is two hours: 08:30 local is 06:30 UTC, and 17:45 local is 15:45 UTC.
        QCOMPARE(summer.value("DTSTART").toObject().value("utc").toString(),
            QStringLiteral("2024-07-01T06:30:00"));
        QCOMPARE(
            summer.value("DTEND").toObject().value("utc").toString(), QStringLiteral("2024-07-01T15:45:00"));
    }

    // Each resource's export imported into another database keeps every field; imported into
    // its own database, it finds its bookings by their keys and changes nothing.
    void theRoundTripKeepsEveryField()
    {
        TestDatabase from(true, today);
        Connection a;
        from.open(a);
        // 02:30 on 31 March falls in the hour the clocks skip in Copenhagen; the round trip must
        // reproduce whatever the source database stored for it, along with notes in æøå, an empty
        // line and colour 255.
        AppointmentStore(a.database())
            .insert(booking(QStringLiteral("{2C3D4E5F-6A7B-4C8D-9E0F-1A2B3C4D5E6F}"), at(3, 31, 2, 30),
                at(3, 31, 3, 30), QStringLiteral("Natten hvor uret stilles; 02:30 findes ikke"), 2,
                QStringLiteral("Tekst med æøå\r\n\r\nog en tom linje\r\n"), 255));
        TestDatabase to;
        Connection b;
        to.open(b);
        // Resources 1 to 3 are given to the target so that each import has its resource; resource
        // 0 is not inserted.
        for (int resource = 1; resource <= 3; ++resource)
            ResourceStore(b.database()).insertResourceAs(resource, QStringLiteral("R%1").arg(resource));

        // Each resource is exported alone and imported under the same number, so every booking
        // keeps its resource; added must equal that resource's count in the source, so no event is
        // matched to an existing row.
        for (int resource = 0; resource <= 3; ++resource) {
            ExportFilter filter;
            filter.resources = { resource };
            const ImportCounts counts = importCalendar(
                b.database(), exported(a.database(), filter), importInto(b.database(), resource));
            QCOMPARE(counts.added, bookingsOf(a.database(), resource).size());
        }
        QCOMPARE(allBookings(b.database()), allBookings(a.database()));

        const int before = allBookings(a.database()).size();
        ExportFilter lift;
        lift.resources = { 3 };
        // Imported back into its own database, resource 3's export must find each booking by its
        // key and report it unchanged, adding and changing nothing, so the row count stays the
        // same.
        const ImportCounts again
            = importCalendar(a.database(), exported(a.database(), lift), importInto(a.database(), 3));
        QCOMPARE(again.unchanged, bookingsOf(a.database(), 3).size());
        QCOMPARE(again.added + again.changed, 0);
        QCOMPARE(allBookings(a.database()).size(), before);
    }

    void theFilterTakesResourcesAndDays_data()
    {
        QTest::addColumn<QList<int>>("resources");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("events");

        // The four bookings: "before" on 12 Feb 10-11 (resource 0), "into the 14th" from 13 Feb
        // 23:00 to 14 Feb 01:00 (resource 1), "at midnight" at 14 Feb 00:00 with no length
        // (resource 0), and "the 15th" on 15 Feb 9-10 (resource 1). An empty list or an invalid
        // date means no limit.
        QTest::newRow("everything") << QList<int> {} << QDate() << QDate()
                                    << QStringList { "at midnight", "before", "into the 14th", "the 15th" };
        QTest::newRow("one resource")
            << QList<int> { 1 } << QDate() << QDate() << QStringList { "into the 14th", "the 15th" };
        // A booking that began the day before and runs into the first day counts; one of no
        // length at the first moment too.
        QTest::newRow("from a day") << QList<int> {} << QDate(2024, 2, 14) << QDate()
                                    << QStringList { "at midnight", "into the 14th", "the 15th" };
        // Up to the 13th takes "into the 14th", which starts on the 13th, but not "at midnight",
        // which starts at the first moment of the 14th.
        QTest::newRow("up to a day") << QList<int> {} << QDate() << QDate(2024, 2, 13)
                                     << QStringList { "before", "into the 14th" };
        // Of the two bookings touching the 14th, only "at midnight" belongs to resource 0.
        QTest::newRow("one day of one resource")
            << QList<int> { 0 } << QDate(2024, 2, 14) << QDate(2024, 2, 14) << QStringList { "at midnight" };
    }

    void theFilterTakesResourcesAndDays()
    {
        QFETCH(QList<int>, resources);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, events);
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        ResourceStore(db).insertResourceAs(1, QStringLiteral("Anne Holm"));
        AppointmentStore store(db);
        store.insert(
            booking(QStringLiteral("{A1}"), at(2, 12, 10), at(2, 12, 11), QStringLiteral("before"), 0));
        store.insert(
            booking(QStringLiteral("{A2}"), at(2, 13, 23), at(2, 14, 1), QStringLiteral("into the 14th"), 1));
        store.insert(
            booking(QStringLiteral("{A3}"), at(2, 14, 0), at(2, 14, 0), QStringLiteral("at midnight"), 0));
        store.insert(
            booking(QStringLiteral("{A4}"), at(2, 15, 9), at(2, 15, 10), QStringLiteral("the 15th"), 1));

        ExportFilter filter;
        filter.resources = resources;
        // An invalid date in a row leaves that bound unset.
        if (from.isValid())
            filter.from = from;
        if (to.isValid())
            filter.to = to;
        QCOMPARE(eventsRead(exported(db, filter)), events);
    }

    // A series is one event with its rule; its deleted occurrences are EXDATEs, its changed ones
    // events of their own, also where an older copy of the program deleted or changed the row.
    // Imported elsewhere, it makes the same bookings.
    void aSeriesIsOneEventWithItsExceptions()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        ResourceStore(db).insertResourceAs(1, QStringLiteral("Anne Holm"));
        ensureSeriesTables(db);
        Series values;
        values.key = QStringLiteral("{5E6F7A8B-9C0D-4E1F-8A2B-3C4D5E6F7A8B}");
        // Five weekly occurrences from 5 March at 10:00, each 2700 seconds (45 minutes) long: 5,
        // 12, 19 and 26 March and 2 April.
        values.rule.rrule = QStringLiteral("FREQ=WEEKLY;COUNT=5");
        values.rule.start = at(3, 5, 10);
        values.length = 2700;
        values.resource = 1;
        values.heading = QStringLiteral("Fysioterapi");
        values.colour = 255;
        SeriesStore series(db);
        // The creation change gives one row per occurrence, keyed by its RECURRENCE-ID, so the
        // rows can later be changed behind the series' back.
        const QMap<QDateTime, QString> keys = rowKeys(series.create(values, today));
        QCOMPARE(keys.size(), 5);
        // The 12 March occurrence is moved to 14:00 and renamed; changeOne names it by its
        // original start, 10:00, which is why its RECURRENCE-ID stays 10:00 in the export.
        Appointment moved = values.occurrence(at(3, 12, 14));
        moved.heading = QStringLiteral("Fysioterapi, flyttet");
        series.changeOne(values.key, at(3, 12, 10), moved);
        series.deleteOne(values.key, at(3, 19, 10));
        // An older copy of the program knows nothing of series: it deletes and changes the rows.
        AppointmentStore store(db);
        // Removing the 26 March row directly must still export as an EXDATE, like the 19 March one
        // deleted through the series.
        store.remove(keys.value(at(3, 26, 10)));
        Appointment renamed = values.occurrence(at(4, 2, 10));
        renamed.heading = QStringLiteral("Fysioterapi hos Bo");
        // Renaming the 2 April row directly must export as an event of its own with that
        // occurrence's RECURRENCE-ID.
        store.update(keys.value(at(4, 2, 10)), renamed);
        // A plain booking alongside the series, exported as an event with no series properties.
        store.insert(booking(QStringLiteral("{C1}"), at(3, 6, 9), at(3, 6, 10), QStringLiteral("Enkelt"), 1));

        const QByteArray text = exported(db);
        QCOMPARE(eventsRead(text),
            (QStringList { "Enkelt",
                "Fysioterapi RRULE:FREQ=WEEKLY;COUNT=5 EXDATE;TZID=Europe/Copenhagen:20240319T100000 "
                "EXDATE;TZID=Europe/Copenhagen:20240326T100000",
                "Fysioterapi hos Bo RECURRENCE-ID;TZID=Europe/Copenhagen:20240402T100000",
                "Fysioterapi, flyttet RECURRENCE-ID;TZID=Europe/Copenhagen:20240312T100000" }));

        TestDatabase other;
        Connection b;
        other.open(b);
        ResourceStore(b.database()).insertResourceAs(1, QStringLiteral("Anne Holm"));
        // Importing the text into a fresh database with the same resource must recreate the same
        // bookings, with the moves, renames and deletions applied.
        importCalendar(b.database(), text, importInto(b.database(), 1));
        QCOMPARE(allBookings(b.database()), allBookings(db));
    }
};

QTEST_GUILESS_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
