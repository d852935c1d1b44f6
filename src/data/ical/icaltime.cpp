/*
 * Converts between Qt wall-clock date-times and libical's floating times field by field, and
 * between braced booking keys and bare UUID UIDs.
 */
#include "icaltime.h"

#include "platform/wallclock.h"

#include <QUuid>

icaltimetype toIcalTime(const QDateTime &wall)
{
    // Starting from the null time leaves is_date unset and the zone empty, so the result is a
    // floating date-time.
    icaltimetype t = icaltime_null_time();
    t.year = wall.date().year();
    t.month = wall.date().month();
    t.day = wall.date().day();
    t.hour = wall.time().hour();
    t.minute = wall.time().minute();
    t.second = wall.time().second();
    return t;
}

QDateTime fromIcalTime(const icaltimetype &t)
{
    if (t.is_date)
        return wallClock(QDate(t.year, t.month, t.day), QTime(0, 0));
    return wallClock(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

QString uidFromKey(const QString &key)
{
    QString uid = key;
    if (uid.startsWith(QLatin1Char('{')) && uid.endsWith(QLatin1Char('}')))
        uid = uid.mid(1, uid.size() - 2);
    return uid;
}

QString keyFromUid(const QString &uid)
{
    const QUuid id = QUuid::fromString(uid);
    // A braced input is refused, so only the bare form a UID takes maps back to a key.
    if (id.isNull() || uid.startsWith(QLatin1Char('{')))
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}
