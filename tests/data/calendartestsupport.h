#pragma once

#include "data/appointment.h"
#include "data/ical/importedbooking.h"
#include "data/openinghoursrow.h"
#include "data/sqlvalues.h"
#include "platform/wallclock.h"
#include "schedule/alldayhours.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

// What the calendar tests share: the hours the program places all-day events over, and the
// bookings of a resource as text.

inline DayHours storedDayHours(QSqlDatabase db)
{
    const OpeningHours hours = loadOpeningHours(OpeningHoursRow(db).readTimes(), true);
    return [hours](const QDate &date) { return allDaySpan(hours, date); };
}

inline QDateTime twoYearsAfter(const QDate &today)
{
    return wallClock(today.addYears(2), QTime(0, 0));
}

// Each booking of the resource as "yyyy-MM-dd HH:mm|HH:mm|heading|notes", in time order (the
// end's date only where it is another day).
inline QStringList bookingsOf(QSqlDatabase db, int resource)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM Schedules WHERE MEK = ? ORDER BY STARTTIME, SUBJECT")
                  .arg(appointmentColumns()));
    q.addBindValue(resource);
    q.exec();
    QStringList rows;
    while (q.next()) {
        const Appointment a = appointmentFromQuery(q);
        const QString end = a.end.date() == a.start.date()
            ? a.end.toString(QStringLiteral("HH:mm"))
            : a.end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(a.start.toString(QStringLiteral("yyyy-MM-dd HH:mm")), end, a.heading, a.notes);
    }
    return rows;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("cannot read %s", qPrintable(path));
    return file.readAll();
}
