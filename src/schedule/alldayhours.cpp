/*
 * Turns the weekday's opening hours, counted in half-hours, into times: from 16 and to 34 give
 * 08:00 to 17:00.
 */
#include "alldayhours.h"

DaySpan allDaySpan(const OpeningHours &hours, const QDate &date)
{
    const OpeningDay &day = hours.at(date.dayOfWeek() - 1);
    if (day.to < 0 || day.to <= day.from)
        return { QTime(8, 0), QTime(16, 0) };
    return { QTime(0, 0).addSecs(day.from * 1800), QTime(0, 0).addSecs(day.to * 1800) };
}
