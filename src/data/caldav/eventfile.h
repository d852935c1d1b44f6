#pragma once

#include "data/appointment.h"

#include <QByteArray>
#include <QDateTime>

// One booking as the iCalendar file a CalDAV server stores for it: a VCALENDAR with the zone's
// VTIMEZONE and one VEVENT whose UID is made from the booking's key, as the export writes it.
QByteArray bookingEventFile(const Appointment &booking, const QString &resourceName, const QByteArray &zoneId,
    const QDateTime &stamp);

// The name of the booking's event resource in its calendar collection: "<UID>.ics".
QString bookingEventName(const QString &key);
