/*
 * Works out where a dragged block lands, counting minutes from the midnight of its start date and
 * turning them back into wall-clock date-times. A move keeps the block's length and, in the
 * resource modes, takes the column's resource; a resize changes only the end. Nothing is written:
 * each call only returns the landing.
 */
#include "blockdrag.h"

#include "platform/wallclock.h"

#include <algorithm>

namespace {

constexpr int minutesPerDay = 24 * 60;

int minuteOfDay(const QDateTime &t)
{
    // Seconds are dropped, so 08:05:59 counts as minute 485.
    return t.time().msecsSinceStartOfDay() / 60000;
}

// The end as minutes from the start's midnight: an end at the following midnight is 1440.
int endMinute(const AppointmentItem &item)
{
    return int(item.start.date().daysTo(item.end.date())) * minutesPerDay + minuteOfDay(item.end);
}

QDateTime atMinute(const QDate &day, int minute)
{
    // Minutes past 1440 roll into the next day: 1440 gives midnight after `day`.
    return wallClock(
        day.addDays(minute / minutesPerDay), QTime(0, 0).addSecs(qint64(minute % minutesPerDay) * 60));
}

} // namespace

bool isDraggable(const AppointmentItem &item)
{
    if (!item.start.isValid() || !item.end.isValid())
        return false;
    const qint64 days = item.start.date().daysTo(item.end.date());
    return days == 0 || (days == 1 && item.end.time() == QTime(0, 0));
}

std::optional<BlockLanding> moveLanding(const AppointmentItem &item, int fromRow, int toColumn, int toRow,
    const ColumnLayout &layout, const ResourceMap &map, const TimeLayout &time)
{
    if (toColumn < 0 || toColumn >= layout.columnCount() || time.displayUnit <= 0)
        return std::nullopt;
    BlockLanding landing;
    landing.column = toColumn;
    landing.resource = item.resource;
    if (layout.view().mode != ViewMode::days) {
        const int slot = layout.columnSlot(toColumn);
        landing.resource = map.isEmpty() ? slot : map.resourceOfSlot(slot);
        if (landing.resource < 0 || (!map.isEmpty() && map.nameOfSlot(slot) == ResourceMap::unknownName()))
            return std::nullopt;
    }
    const int start = minuteOfDay(item.start);
    const int length = std::max(0, endMinute(item) - start);
    int newStart = start;
    if (toRow != fromRow) {
        const int unit = time.displayUnit;
        // The start snaps to its row's start and then moves by the rows between: start 500 (8:20)
        // with unit 15, two rows down, gives (33+2)*15 = 525, which is 8:45.
        newStart = (start / unit + (toRow - fromRow)) * unit;
    }
    // A 90-minute block dropped at 23:30 is pulled back to 1350 (22:30), so it ends at midnight.
    newStart = std::clamp(newStart, 0, std::max(0, minutesPerDay - length));
    const QDate day = layout.columnDay(toColumn);
    landing.start = atMinute(day, newStart);
    landing.end = atMinute(day, newStart + length);
    return landing;
}

BlockLanding resizeLanding(const AppointmentItem &item, int column, int toRow, const TimeLayout &time)
{
    const int unit = std::max(1, time.displayUnit);
    const int start = minuteOfDay(item.start);
    // The shortest end is the start plus one row, rounded up to a row's end: start 500 with unit
    // 15 gives ceil(515/15)*15 = 525.
    const int shortest = (start + unit + unit - 1) / unit * unit;
    // The row's end counts from the first displayed row: displayStart 32, row 3 and unit 15 give
    // (32+3+1)*15 = 540, which is 9:00.
    const int end = std::clamp(
        (time.displayStart + toRow + 1) * unit, std::min(shortest, minutesPerDay), minutesPerDay);
    BlockLanding landing;
    landing.column = column;
    landing.resource = item.resource;
    landing.start = item.start;
    landing.end = atMinute(item.start.date(), end);
    return landing;
}
