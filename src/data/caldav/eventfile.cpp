/*
 * Writes one booking as a whole calendar file into an in-memory buffer through IcalWriter, and
 * names its event resource from the UID derived from the booking's key.
 */
#include "eventfile.h"

#include "data/ical/bookingevents.h"
#include "data/ical/icaltime.h"
#include "data/ical/icalwriter.h"

#include <QBuffer>

QByteArray bookingEventFile(
    const Appointment &booking, const QString &resourceName, const QByteArray &zoneId, const QDateTime &stamp)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    IcalWriter writer(out, zoneId, stamp);
    writer.begin();
    writer.write(bookingEvent(booking, resourceName));
    writer.end();
    return bytes;
}

QString bookingEventName(const QString &key)
{
    return uidFromKey(key) + QStringLiteral(".ics");
}
