#include "appointmentitem.h"

QString blockTimeText(const QDateTime &time, QChar timeSeparator)
{
    return QStringLiteral("%1%2%3")
        .arg(time.time().hour())
        .arg(timeSeparator)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'));
}

Appointment readRow(const AppointmentItem &item)
{
    Appointment a;
    a.key = item.key;
    a.start = item.start;
    a.end = item.end;
    a.subject = item.caption;
    a.notes = item.notes;
    a.color = item.colour;
    a.mek = item.resource;
    return a;
}
