/*
 * Reads the times of calendar properties and turns them into the machine's wall clock. fileTime
 * takes a value as written, with its Z, DATE and TZID. toMachine then chooses by kind: dates and
 * floating times are kept as written; UTC and named zones are converted. A TZID is tried as a zone
 * Qt knows (knownZone) before the file's own VTIMEZONE, through libical.
 */
#include "calendarzones.h"

#include "calendarfileerror.h"
#include "icaltime.h"
#include "platform/wallclock.h"

#include <QString>

namespace {

// A moment in any zone, turned into machine local time and then into the wall-clock form that
// wallClock makes.
QDateTime machineWallClock(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    return wallClock(local.date(), local.time());
}

} // namespace

FileTime fileTime(icalproperty *property)
{
    const icalvalue *value = icalproperty_get_value(property);
    // A PERIOD value, which an RDATE may hold, counts by its start.
    icaltimetype t = icalvalue_isa(value) == ICAL_PERIOD_VALUE ? icalvalue_get_period(value).start
                                                               : icalvalue_get_datetime(value);
    FileTime time;
    time.utc = icaltime_is_utc(t);
    time.date = t.is_date;
    // Kept in Qt::UTC so that the written numbers are held with no zone shift; a date that does
    // not exist gives an invalid QDate, which toMachine refuses.
    time.fields = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
    if (const icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
        time.tzid = QByteArray(icalparameter_get_tzid(tzid)).trimmed();
    return time;
}

std::optional<QTimeZone> knownZone(const QByteArray &tzid)
{
    QByteArray id = tzid;
    // Quotes around the name are dropped: "\"Europe/Berlin\"" is looked up as Europe/Berlin.
    if (id.size() >= 2 && id.startsWith('"') && id.endsWith('"'))
        id = id.mid(1, id.size() - 2);
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    // A path prefix: the longest tail that names a zone.
    if (id.startsWith('/')) {
        // Each slash after the first starts a shorter tail, so the longest is tried first:
        // "/a.org/Europe/Berlin" tries "Europe/Berlin", then "Berlin".
        for (qsizetype slash = id.indexOf('/', 1); slash > 0; slash = id.indexOf('/', slash + 1)) {
            const QByteArray tail = id.mid(slash + 1);
            if (QTimeZone::isTimeZoneIdAvailable(tail))
                return QTimeZone(tail);
        }
    }
    const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!windows.isEmpty())
        return QTimeZone(windows);
    return std::nullopt;
}

CalendarZones::CalendarZones(icalcomponent *calendar)
    : m_calendar(calendar)
{ }

QDateTime CalendarZones::toMachine(const FileTime &time, int line) const
{
    const QDate date = time.fields.date();
    const QTime clock = time.fields.time();
    if (!date.isValid() || !clock.isValid())
        throw CalendarFileError(line, QStringLiteral("the date or time does not exist"));
    // A DATE, or a time with neither Z nor TZID, is returned as written.
    if (time.date || (!time.utc && time.tzid.isEmpty()))
        return time.fields;
    if (time.utc)
        return machineWallClock(QDateTime(date, clock, Qt::UTC));
    if (const std::optional<QTimeZone> zone = knownZone(time.tzid))
        return machineWallClock(QDateTime(date, clock, *zone));
    // Only a TZID that is neither known nor a Windows name reaches the VTIMEZONE; libical turns
    // the written time into UTC by it.
    if (icaltimezone *defined = icalcomponent_get_timezone(m_calendar, time.tzid.constData())) {
        icaltimetype t = toIcalTime(time.fields);
        icaltimezone_convert_time(&t, defined, icaltimezone_get_utc_timezone());
        return machineWallClock(
            QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC));
    }
    throw CalendarFileError(line,
        QStringLiteral("the time zone %1 is not known and the file does not define it (no VTIMEZONE)")
            .arg(QString::fromUtf8(time.tzid)));
}
