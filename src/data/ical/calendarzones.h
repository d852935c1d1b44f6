#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <libical/ical.h>
#include <optional>

// A time as a calendar file writes it: the date and time of day in its own terms, and what they
// are in. A time with neither a zone nor UTC is floating: the wall clock wherever it is read.
struct FileTime
{
    QDateTime fields; // date and time of day as written, as a wall-clock value
    QByteArray tzid; // the TZID parameter; empty when none
    bool utc = false; // written with Z
    bool date = false; // a DATE value (an all-day event)
};

// The time of a DTSTART-like property of the calendar file.
FileTime fileTime(icalproperty *property);

// The zone a TZID names, without the file's own definition: an IANA name (also behind a path
// prefix, as libical and Mozilla write it, "/freeassociation.sourceforge.net/Europe/Berlin"),
// or a Windows name as Outlook writes it ("W. Europe Standard Time").
std::optional<QTimeZone> knownZone(const QByteArray &tzid);

// Turns the times of one VCALENDAR into the machine's wall clock (platform/wallclock.h). A
// TZID is looked up as a known zone first, whose history Qt has in full; a name only the file
// knows goes through its VTIMEZONE, read by libical.
class CalendarZones
{
public:
    explicit CalendarZones(icalcomponent *calendar);

    // A DATE gives its day at 00:00. Throws CalendarFileError at `line` when the TZID is neither
    // known nor defined in the file, or the date or time does not exist.
    QDateTime toMachine(const FileTime &time, int line) const;

private:
    icalcomponent *m_calendar;
};
