/*
 * Turns a read calendar file into single bookings. For each VCALENDAR, EventReader first reads
 * every VEVENT into a FileEvent, holding its times as written and on the machine's wall clock and
 * throwing at the line of the first fault. Reading all of them first means the changed occurrences
 * (RECURRENCE-ID) of each UID are known before its master is expanded. Each event then goes to
 * BookingMaker: a plain event as itself, a changed occurrence under its own occurrence name, a
 * repeating one through addOccurrences up to the horizon. BookingMaker splits all-day events into
 * one booking per day and stops an event that makes more than the maximum.
 */
#include "fileevents.h"

#include "calendarfile.h"
#include "calendarfileerror.h"
#include "calendarzones.h"
#include "icaltime.h"
#include "platform/wallclock.h"

#include <QHash>
#include <QSet>
#include <map>

namespace {

// One VEVENT read: its times in the file's terms and in the machine's, and its values.
struct FileEvent
{
    icalcomponent *component = nullptr;
    QString uid;
    FileTime start;
    FileTime end;
    QDateTime machineStart;
    QDateTime machineEnd;
    std::optional<QDateTime> recurrenceId; // in the machine's wall clock
    ImportedBooking values; // heading, notes, colour, sequence, cancelled
};

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Line breaks of iCalendar texts as the program stores them.
QString storedLines(const QString &value)
{
    // CRLF is made LF first so that it is not doubled: "a\r\nb\nc" becomes "a\nb\nc", then
    // "a\r\nb\r\nc".
    QString lines = value;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines;
}

std::optional<qint64> colourOf(icalcomponent *c)
{
    // The first X-MIRVO-COLOR, in any case, whose trimmed value reads as an integer; a value that
    // does not is skipped and the next is tried.
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), "X-MIRVO-COLOR") != 0)
            continue;
        bool ok = false;
        const qint64 colour = QByteArray(icalproperty_get_x(p)).trimmed().toLongLong(&ok);
        if (ok)
            return colour;
    }
    return std::nullopt;
}

QString occurrenceName(const QDateTime &start, bool allDay)
{
    // An all-day occurrence is named by its date, a timed one by its wall-clock time without a
    // zone. Both a RECURRENCE-ID and a generated start are named this way, so the two names match.
    return allDay ? start.date().toString(Qt::ISODate)
                  : start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

class EventReader
{
public:
    EventReader(const CalendarFile &file, icalcomponent *calendar)
        : m_file(file)
        , m_zones(calendar)
    { }

    FileEvent read(icalcomponent *c) const
    {
        FileEvent e;
        e.component = c;
        // The UID is what a later import finds the booking by, so it is required.
        e.uid = text(icalcomponent_get_uid(c)).trimmed();
        if (e.uid.isEmpty())
            throw CalendarFileError(m_file.beginLine(c), QStringLiteral("the event has no UID"));
        icalproperty *start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (!start)
            throw CalendarFileError(m_file.beginLine(c), QStringLiteral("the event has no DTSTART"));
        e.start = fileTime(start);
        // Each time is reported at its own property's line; when there is no DTEND, propertyLine
        // gives the event's BEGIN line.
        e.machineStart = m_zones.toMachine(e.start, m_file.propertyLine(c, "DTSTART"));
        e.end = endOf(c, e.start);
        e.machineEnd = m_zones.toMachine(e.end, m_file.propertyLine(c, "DTEND"));
        if (e.end.date != e.start.date)
            throw CalendarFileError(m_file.propertyLine(c, "DTEND"),
                QStringLiteral("DTSTART and DTEND must both be dates or both be times"));
        // Equal times pass, giving a booking of no length.
        if (e.machineEnd < e.machineStart)
            throw CalendarFileError(
                m_file.propertyLine(c, "DTEND"), QStringLiteral("the event ends before it starts"));
        if (icalproperty *id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            e.recurrenceId = m_zones.toMachine(fileTime(id), m_file.propertyLine(c, "RECURRENCE-ID"));
        e.values.heading = text(icalcomponent_get_summary(c));
        e.values.notes = storedLines(text(icalcomponent_get_description(c)));
        e.values.colour = colourOf(c);
        // SEQUENCE and STATUS are set only when present, so without them the values keep the
        // ImportedBooking defaults.
        if (icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
            e.values.sequence = icalcomponent_get_sequence(c);
        e.values.cancelled = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY)
            && icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED;
        return e;
    }

    QDateTime machine(const FileTime &time, int line) const { return m_zones.toMachine(time, line); }
    int line(icalcomponent *c, const QByteArray &property) const { return m_file.propertyLine(c, property); }

private:
    // DTEND, or DTSTART plus DURATION, or RFC 5545's default: a day for a date, none for a time.
    FileTime endOf(icalcomponent *c, const FileTime &start) const
    {
        if (icalproperty *end = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY))
            return fileTime(end);
        FileTime end = start;
        if (icalproperty *duration = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype d = icalproperty_get_duration(duration);
            // For a DATE start, only whole days count: P1DT12H is 129600 s, and 129600 / 86400 is
            // 1 day. A timed event with neither DTEND nor DURATION ends at its start.
            const qint64 seconds = icaldurationtype_as_int(d);
            if (start.date)
                end.fields = start.fields.addDays(seconds / 86400);
            else
                end.fields = start.fields.addSecs(seconds);
        } else if (start.date) {
            end.fields = start.fields.addDays(1);
        }
        return end;
    }

    const CalendarFile &m_file;
    CalendarZones m_zones;
};

class BookingMaker
{
public:
    BookingMaker(const DayHours &dayHours, int maximum, std::vector<ImportedBooking> &out)
        : m_dayHours(dayHours)
        , m_maximum(maximum)
        , m_out(out)
    { }

    // Counts the bookings of each event on its own.
    void startEvent() { m_count = 0; }

    // The bookings of one event or occurrence: itself, or one per day of an all-day event.
    void add(
        const FileEvent &e, const QString &occurrence, const QDateTime &start, const QDateTime &end, int line)
    {
        ImportedBooking b = e.values;
        b.uid = e.uid;
        // A timed event or occurrence is one booking at the given machine times.
        if (!e.start.date) {
            b.occurrence = occurrence;
            b.start = start;
            b.end = end;
            push(b, line);
            return;
        }
        // One booking per day between the start and end dates, at least one. Example: from day D
        // to D+3 gives 3 bookings named "X", "X +1" and "X +2", each at that day's hours from
        // m_dayHours. The given times are used only for their dates.
        const qint64 days = std::max<qint64>(1, start.date().daysTo(end.date()));
        for (qint64 day = 0; day < days; ++day) {
            const QDate date = start.date().addDays(day);
            const DaySpan span = m_dayHours(date);
            b.occurrence = day == 0 ? occurrence : QStringLiteral("%1 +%2").arg(occurrence).arg(day);
            b.start = wallClock(date, span.from);
            b.end = wallClock(date, span.to);
            push(b, line);
        }
    }

private:
    void push(const ImportedBooking &b, int line)
    {
        // Counts every push since startEvent, days of an all-day event included; the push after
        // the maximum throws.
        if (++m_count > m_maximum) {
            throw CalendarFileError(
                line, QStringLiteral("the event makes more than %1 bookings").arg(m_maximum));
        }
        m_out.push_back(b);
    }

    const DayHours &m_dayHours;
    int m_maximum;
    qint64 m_count = 0;
    std::vector<ImportedBooking> &m_out;
};

// The occurrences of a repeating event, up to the horizon: its RRULE walked by libical from
// DTSTART in the event's own terms (so a weekly 10:00 stays at 10:00 in its zone), RDATEs
// added, EXDATEs and the occurrences in `changed` (made by their own events) left out.
// Where repeating bookings are in use, the master event with its changed occurrences is what a
// series is made from; this is the one place that turns it into single bookings instead.
void addOccurrences(const EventReader &reader, const FileEvent &master, const QSet<QDateTime> &changed,
    const QDateTime &horizon, int maximum, BookingMaker &maker)
{
    icalcomponent *c = master.component;
    const bool allDay = master.start.date;
    // An all-day occurrence is compared by its day at midnight, so an EXDATE or RECURRENCE-ID
    // matches it whatever its time; a timed one must match to the second.
    const auto key = [allDay](const QDateTime &t) { return allDay ? wallClock(t.date(), QTime(0, 0)) : t; };
    QSet<QDateTime> excluded;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
        excluded.insert(key(reader.machine(fileTime(p), reader.line(c, "EXDATE"))));
    for (const QDateTime &id : changed)
        excluded.insert(key(id));

    // Length in the event's own wall clock, so that an occurrence keeps its hours across a
    // change of the clocks.
    const bool sameTerms = master.end.tzid == master.start.tzid && master.end.utc == master.start.utc;
    // When both ends are in the same terms, the length is taken in written fields: 10:00 to 11:30
    // gives 5400 s, added to each written start before conversion, so every occurrence runs 10:00
    // to 11:30 in its zone. Otherwise the length is taken on the machine's clock.
    const qint64 length = sameTerms ? master.start.fields.secsTo(master.end.fields)
                                    : master.machineStart.secsTo(master.machineEnd);
    // Keyed by machine start, so a moment that DTSTART, a rule and an RDATE all give is one
    // occurrence, and the occurrences come out in time order.
    std::map<QDateTime, QDateTime> starts; // the machine's start by the event's own
    const auto addStart = [&](const QDateTime &own, int line) {
        FileTime t = master.start;
        t.fields = own;
        starts.emplace(reader.machine(t, line), own);
    };
    // DTSTART is always an occurrence and is added without a horizon check.
    addStart(master.start.fields, reader.line(c, "DTSTART"));
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
        const int line = reader.line(c, "RRULE");
        // The rule is walked from DTSTART's written fields, not from the machine time.
        icaltimetype first = toIcalTime(master.start.fields);
        first.is_date = allDay;
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(p), first);
        if (!it)
            throw CalendarFileError(line, QStringLiteral("libical cannot walk this RRULE"));
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            FileTime own = master.start;
            own.fields = fromIcalTime(t);
            // The first occurrence at or past the horizon ends the walk, which is what stops a
            // rule with no end.
            if (reader.machine(own, line) >= horizon)
                break;
            addStart(own.fields, line);
            // `starts` holds DTSTART and the occurrences of earlier rules, with duplicates merged,
            // so the limit is on distinct starts. The iterator is freed before the throw.
            if (qsizetype(starts.size()) > maximum) {
                icalrecur_iterator_free(it);
                throw CalendarFileError(line,
                    QStringLiteral("the rule makes more than %1 occurrences before %2")
                        .arg(maximum)
                        .arg(horizon.date().toString(Qt::ISODate)));
            }
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const FileTime t = fileTime(p);
        const int line = reader.line(c, "RDATE");
        const QDateTime machine = reader.machine(t, line);
        if (machine < horizon)
            starts.emplace(machine, t.tzid == master.start.tzid ? t.fields : master.start.fields);
    }
    for (const auto &[machineStart, own] : starts) {
        // Left out when an EXDATE or an occurrence changed by its own event names it.
        if (excluded.contains(key(machineStart)))
            continue;
        FileTime end = master.start;
        end.fields
            = allDay ? own.addDays(master.start.fields.daysTo(master.end.fields)) : own.addSecs(length);
        maker.add(master, occurrenceName(machineStart, allDay), machineStart,
            reader.machine(end, reader.line(c, "DTEND")), reader.line(c, "RRULE"));
    }
}

} // namespace

std::vector<ImportedBooking> fileBookings(
    const CalendarFile &file, const DayHours &dayHours, const QDateTime &horizon, int maximumOccurrences)
{
    std::vector<ImportedBooking> bookings;
    // One maker for every calendar; startEvent sets its limit count back to zero before each
    // event.
    BookingMaker maker(dayHours, maximumOccurrences, bookings);
    for (icalcomponent *calendar : file.calendars()) {
        const EventReader reader(file, calendar);
        // The RECURRENCE-IDs of each UID, for this VCALENDAR only.
        QHash<QString, QSet<QDateTime>> changed;
        std::vector<FileEvent> events;
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            FileEvent e = reader.read(c);
            if (e.recurrenceId)
                changed[e.uid].insert(*e.recurrenceId);
            events.push_back(std::move(e));
        }
        for (const FileEvent &e : events) {
            maker.startEvent();
            const int line = file.beginLine(e.component);
            const bool repeats = icalcomponent_get_first_property(e.component, ICAL_RRULE_PROPERTY)
                || icalcomponent_get_first_property(e.component, ICAL_RDATE_PROPERTY);
            // A RECURRENCE-ID wins: such an event is one occurrence, even if it also carries an
            // RRULE.
            if (e.recurrenceId)
                maker.add(
                    e, occurrenceName(*e.recurrenceId, e.start.date), e.machineStart, e.machineEnd, line);
            else if (repeats)
                addOccurrences(reader, e, changed.value(e.uid), horizon, maximumOccurrences, maker);
            else
                maker.add(e, QString(), e.machineStart, e.machineEnd, line);
        }
    }
    return bookings;
}
