#pragma once

#include "exportfilter.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>

class QIODevice;

// Writes the bookings in the filter to `out` as one iCalendar file: a VEVENT per booking, and
// with the tables of repeating bookings a VEVENT per series with its exceptions. Times are the
// stored wall clock with the TZID of `zoneId` (the machine's zone, icalwriter.h); `stamp` is
// the moment of writing. Returns the number of VEVENTs written. Streams: bookings are read and
// written a page at a time. Throws MirvoError when a read or a write fails.
qint64 exportCalendar(QSqlDatabase db, const ExportFilter &filter, QIODevice &out, const QByteArray &zoneId,
    const QDateTime &stamp);
