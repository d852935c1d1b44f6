/*
 * Turns display settings and opening hours into the grid's row range, row length and per-column
 * open shading. rowsPerSlot scales half-hour slots to rows, applyTimeLayout applies that scale,
 * and openStartRow/openEndRow read the shading back.
 */
#include "timelayout.h"

#include <algorithm>

int TimeLayout::openStartRow(int p) const
{
    return p >= 0 && p < int(activeStart.size()) ? activeStart[p] : defaultActiveStart;
}

int TimeLayout::openEndRow(int p) const
{
    return p >= 0 && p < int(activeEnd.size()) ? activeEnd[p] : defaultActiveEnd;
}

int rowsPerSlot(int timeUnit)
{
    switch (timeUnit) {
    case 5:
        return 6;
    case 10:
        return 3;
    case 15:
        return 2;
    case 30:
        return 1;
    default:
        return 0;
    }
}

TimeLayout applyTimeLayout(const TimeLayout &current, const TimeSettings &settings, const OpeningHours &hours,
    const std::vector<int> &columnWeekdays)
{
    TimeLayout layout = current;
    layout.activeStart.clear();
    layout.activeEnd.clear();
    // Example: unit 15 gives k = 2, so startSlot 16 becomes displayStart 32, and an opening from
    // slot 18 to 34 becomes rows 36 - 32 = 4 to 68 - 32 = 36.
    const int k = rowsPerSlot(settings.timeUnit);
    if (k > 0) {
        layout.displayStart = settings.startSlot * k;
        layout.displayEnd = settings.stopSlot * k;
        layout.displayUnit = settings.timeUnit;
    }
    for (const int weekday : columnWeekdays) {
        // Weekdays outside 1..7 are clamped to keep the index into hours in range.
        const OpeningDay &day = hours[std::clamp(weekday, 1, 7) - 1];
        int from = day.from;
        int to = day.to;
        if (k > 0) {
            from *= k;
            to *= k;
        }
        layout.activeStart.push_back(from - layout.displayStart);
        layout.activeEnd.push_back(to - layout.displayStart);
    }
    return layout;
}
