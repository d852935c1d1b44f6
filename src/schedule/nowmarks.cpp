/*
 * Maps the current date and time onto the column and time layouts. It yields the columns and
 * headings dated today, the now line's minute, the strip the line occupies and the wait until the
 * next minute.
 */
#include "nowmarks.h"

#include <QDateTime>

std::optional<int> nowLineMinute(const TimeLayout &time, const QTime &now)
{
    if (!now.isValid() || time.rowCount() == 0)
        return std::nullopt;
    // Seconds are dropped, so 10:29:59 gives minute 629.
    const int minute = now.hour() * 60 + now.minute();
    if (minute < time.firstMinute() || minute >= time.endMinute())
        return std::nullopt;
    return minute;
}

std::optional<qreal> nowLineY(const GridGeometry &geometry, const TimeLayout &time, const QTime &now)
{
    const std::optional<int> minute = nowLineMinute(time, now);
    if (!minute)
        return std::nullopt;
    return geometry.yOfMinute(*minute, time);
}

std::vector<int> todayColumns(const ColumnLayout &layout, const QDate &today)
{
    std::vector<int> columns;
    for (int p = 0; p < layout.columnCount(); ++p) {
        if (layout.columnDay(p) == today)
            columns.push_back(p);
    }
    return columns;
}

TodayHeadings todayHeadings(const ColumnLayout &layout, const QDate &today)
{
    TodayHeadings headings;
    if (layout.view().mode != ViewMode::resourcesPerDay) {
        headings.indexes = todayColumns(layout, today);
        return headings;
    }
    headings.groupRow = true;
    for (int group = 0; group < layout.groupCount(); ++group) {
        // Each group is one day here, so only its first column, group × columnsPerGroup, is
        // checked.
        if (layout.columnDay(group * layout.columnsPerGroup()) == today)
            headings.indexes.push_back(group);
    }
    return headings;
}

TodayMarks todayMarks(const ColumnLayout &layout, const TimeLayout &time, const QDateTime &now)
{
    TodayMarks marks;
    marks.columns = todayColumns(layout, now.date());
    marks.headings = todayHeadings(layout, now.date());
    // The minute is only sought when today has a column, so today off screen gives no line.
    if (!marks.columns.empty())
        marks.lineMinute = nowLineMinute(time, now.time());
    return marks;
}

QRectF nowLineStrip(const GridGeometry &geometry, int column, qreal y)
{
    // Dot radius plus a pixel: the strip is 8 px high around y.
    const qreal margin = nowLineDot + 1;
    return QRectF(geometry.columnX(column), y - margin, geometry.columnWidth(column), 2 * margin);
}

int msecsToNextMinute(const QTime &now)
{
    if (!now.isValid())
        return 60000;
    // E.g. 10:15:42.300 gives 60000 − 42300 = 17700; exactly on the minute gives 60000.
    return 60000 - (now.second() * 1000 + now.msec());
}
