/*
 * Streams an iCalendar file: begin writes the VCALENDAR head and the definition of the one zone
 * every time refers to, write renders each event as a libical component and writes its folded
 * text, and end closes the calendar. Event times go out in that zone's wall clock with a TZID
 * parameter, and DTSTAMP goes out in UTC. libical's text is copied into a QByteArray and freed at
 * once, and components are freed by a unique_ptr, so nothing stays allocated between calls. The
 * calls run begin, any number of write, then end.
 */
#include "icalwriter.h"

#include "icaltime.h"
#include "platform/errors.h"

#include <QIODevice>
#include <QTimeZone>
#include <cstdlib>
#include <memory>

namespace {

// Deleter so a Component frees the whole VEVENT and its properties when it leaves scope, also when
// a write throws.
struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// libical's text of a component or property, which the caller owns.
QByteArray takeText(char *text)
{
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

QByteArray propertyText(icalproperty *p)
{
    QByteArray text = takeText(icalproperty_as_ical_string_r(p));
    // The property is built only to render one line and belongs to no component, so it is freed
    // here.
    icalproperty_free(p);
    return text;
}

icalproperty *withZone(icalproperty *p, const QByteArray &zoneId)
{
    icalproperty_add_parameter(p, icalparameter_new_tzid(zoneId.constData()));
    return p;
}

// Stored notes end each line with CR LF; in iCalendar a line break in a text is one newline.
QByteArray eventText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return plain.toUtf8();
}

// The zone's definition as libical knows it from the system's time zone data, under the plain
// IANA name (libical's own names carry a prefix that other programs do not know).
QByteArray zoneText(const QByteArray &zoneId)
{
    icaltimezone *zone = icaltimezone_get_builtin_timezone(zoneId.constData());
    if (!zone)
        throw MirvoError(QStringLiteral("No time zone data for %1").arg(QString::fromLatin1(zoneId)));
    // A clone is edited so that the builtin zone libical keeps is left untouched.
    Component definition(icalcomponent_new_clone(icaltimezone_get_component(zone)));
    icalproperty *tzid = icalcomponent_get_first_property(definition.get(), ICAL_TZID_PROPERTY);
    if (tzid)
        icalproperty_set_tzid(tzid, zoneId.constData());
    return takeText(icalcomponent_as_ical_string_r(definition.get()));
}

} // namespace

QByteArray machineZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // The aliases of UTC all become one name, so the export writes Etc/UTC whatever the system
    // calls it; an empty id falls back to it too.
    if (id.isEmpty() || id == "UTC" || id == "Etc/UTC" || id == "Universal" || id == "Zulu")
        return "Etc/UTC";
    return id;
}

IcalWriter::IcalWriter(QIODevice &out, const QByteArray &zoneId, const QDateTime &stamp)
    : m_out(out)
    , m_zoneId(zoneId)
    , m_stamp(stamp.toUTC())
{ }

void IcalWriter::put(const QByteArray &text)
{
    // A short write counts as a failure, so a calendar cut off by the device throws instead of
    // ending silently.
    if (m_out.write(text) != text.size())
        throw MirvoError(QStringLiteral("Cannot write the calendar: %1").arg(m_out.errorString()));
}

void IcalWriter::begin()
{
    put("BEGIN:VCALENDAR\r\n");
    put(propertyText(icalproperty_new_version("2.0")));
    put(propertyText(icalproperty_new_prodid("-//Mirvo//Mirvo " MIRVO_VERSION "//EN")));
    put(propertyText(icalproperty_new_calscale("GREGORIAN")));
    put(zoneText(m_zoneId));
}

void IcalWriter::write(const CalendarEvent &e)
{
    Component event(icalcomponent_new_vevent());
    icalcomponent *c = event.get();
    icalcomponent_add_property(c, icalproperty_new_uid(e.uid.toUtf8().constData()));
    icaltimetype stamp = toIcalTime(m_stamp);
    // m_stamp was turned into UTC in the constructor, so the fields toIcalTime copies are UTC
    // ones, and marking the zone UTC makes libical write them ending in Z.
    stamp.zone = icaltimezone_get_utc_timezone();
    icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
    if (e.recurrenceId)
        icalcomponent_add_property(
            c, withZone(icalproperty_new_recurrenceid(toIcalTime(*e.recurrenceId)), m_zoneId));
    icalcomponent_add_property(c, withZone(icalproperty_new_dtstart(toIcalTime(e.start)), m_zoneId));
    icalcomponent_add_property(c, withZone(icalproperty_new_dtend(toIcalTime(e.end)), m_zoneId));
    // EXDATEs are written only beside a rule, so an event without one writes none even when
    // exdates holds some.
    if (!e.rrule.isEmpty()) {
        icalcomponent_add_property(
            c, icalproperty_new_rrule(icalrecurrencetype_from_string(e.rrule.toLatin1().constData())));
        for (const QDateTime &exdate : e.exdates)
            icalcomponent_add_property(c, withZone(icalproperty_new_exdate(toIcalTime(exdate)), m_zoneId));
    }
    icalcomponent_add_property(c, icalproperty_new_summary(eventText(e.heading).constData()));
    if (!e.notes.isEmpty())
        icalcomponent_add_property(c, icalproperty_new_description(eventText(e.notes).constData()));
    if (!e.location.isEmpty())
        icalcomponent_add_property(c, icalproperty_new_location(e.location.toUtf8().constData()));
    if (e.colour) {
        // The colour goes out as its decimal number under the X-MIRVO-COLOR name.
        icalproperty *colour = icalproperty_new_x(QByteArray::number(*e.colour).constData());
        icalproperty_set_x_name(colour, "X-MIRVO-COLOR");
        icalcomponent_add_property(c, colour);
    }
    if (e.cancelled)
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CANCELLED));
    put(takeText(icalcomponent_as_ical_string_r(c)));
}

void IcalWriter::end()
{
    put("END:VCALENDAR\r\n");
}
