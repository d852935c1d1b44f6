/*
 * Drives one export: resource names are loaded once, then single bookings and, when the series
 * tables exist, whole series pass through one sink that writes each VEVENT and counts it.
 */
#include "calendarexport.h"

#include "bookingevents.h"
#include "data/seriestables.h"
#include "icalwriter.h"
#include "seriesevents.h"

qint64 exportCalendar(QSqlDatabase db, const ExportFilter &filter, QIODevice &out, const QByteArray &zoneId,
    const QDateTime &stamp)
{
    const QHash<int, QString> names = resourceNames(db);
    const bool series = hasSeriesTables(db);
    IcalWriter writer(out, zoneId, stamp);
    qint64 count = 0;
    const EventSink write = [&writer, &count](const CalendarEvent &e) {
        writer.write(e);
        ++count;
    };
    writer.begin();
    forEachBooking(db, filter, series, names, write);
    if (series)
        forEachSeries(db, filter, names, write);
    writer.end();
    return count;
}
