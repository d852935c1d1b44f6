#pragma once

#include <QDateTime>
#include <libical/ical.h>

// A wall-clock value (platform/wallclock.h) as a floating libical time, and back. Seconds are
// kept; time zones are added or read by the caller.
icaltimetype toIcalTime(const QDateTime &wall);
QDateTime fromIcalTime(const icaltimetype &time);

// The UID of a booking or series: its braced key without the braces, a UUID as iCalendar
// recommends. keyFromUid gives the key back, or an empty text when the UID is no such UUID.
QString uidFromKey(const QString &key);
QString keyFromUid(const QString &uid);
