/*
 * Turns the fourteen stored opening and closing texts into half-hour slot numbers for each
 * weekday, Monday first. When opening hours are not used, it fills in fixed hours instead.
 */
#include "openinghours.h"

#include "timelist.h"

OpeningHours loadOpeningHours(const QStringList &texts, bool useOpeningHours)
{
    OpeningHours hours;
    for (int i = 0; i < 7; ++i) {
        OpeningDay &day = hours[i];
        day.weekday = i + 1;
        const bool weekend = day.weekday >= 6;
        if (useOpeningHours) {
            const QString fromDefault = weekend ? QStringLiteral("00:00") : QStringLiteral("08:00");
            const QString toDefault = weekend ? QStringLiteral("00:00") : QStringLiteral("16:00");
            day.from = timeSlotIndex(texts.value(2 * i), fromDefault, weekend ? 0 : 16);
            day.to = timeSlotIndex(texts.value(2 * i + 1), toDefault, weekend ? 0 : 32);
        } else {
            // These are half-hour slots, so 16 to 32 is 08:00 to 16:00. On the weekend, `to` = -1
            // marks the day as closed.
            day.from = weekend ? 0 : 16;
            day.to = weekend ? -1 : 32;
        }
    }
    return hours;
}
