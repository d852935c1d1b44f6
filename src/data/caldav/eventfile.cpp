#include "eventfile.h"

#include "data/ical/icaltime.h"
#include "data/ical/icalwriter.h"

#include <QBuffer>

QByteArray bookingEventFile(
    const Appointment &booking, const QString &resourceName, const QByteArray &zoneId, const QDateTime &stamp)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    CalendarEvent e;
    e.uid = uidFromKey(booking.key);
    e.start = booking.start;
    e.end = booking.end;
    e.heading = booking.heading;
    e.notes = booking.notes;
    e.location = resourceName;
    e.colour = booking.colour;
    IcalWriter writer(out, zoneId, stamp);
    writer.begin();
    writer.write(e);
    writer.end();
    return bytes;
}

QString bookingEventName(const QString &key)
{
    return uidFromKey(key) + QStringLiteral(".ics");
}
