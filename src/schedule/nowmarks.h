#pragma once

#include "columnlayout.h"
#include "gridgeometry.h"
#include "timelayout.h"

#include <QDate>
#include <QRectF>
#include <QTime>
#include <optional>
#include <vector>

// Where the current time and today show in the grid. Painting and the minute's repaint ask
// these, so that the strip repainted is the strip painted.

// The minute of the day of `now` when a shown row holds it: the rows cover displayStart's
// first minute up to, not including, the end of displayEnd's row.
std::optional<int> nowLineMinute(const TimeLayout &time, const QTime &now);

// The y of the time line for `now` in the coordinates of `geometry`; none outside the rows.
std::optional<qreal> nowLineY(const GridGeometry &geometry, const TimeLayout &time, const QTime &now);

// The columns whose date is `today`, in ascending order.
std::vector<int> todayColumns(const ColumnLayout &layout, const QDate &today);

// Today's date headings: column headings in the two modes that head columns with dates,
// group headings (one per day) in resourcesPerDay.
struct TodayHeadings
{
    bool groupRow = false;
    std::vector<int> indexes;

    bool operator==(const TodayHeadings &) const = default;
};
TodayHeadings todayHeadings(const ColumnLayout &layout, const QDate &today);

// What the screen shows of today: the columns, their date headings and, when a shown row
// holds the time, the line's minute.
struct TodayMarks
{
    std::vector<int> columns;
    TodayHeadings headings;
    std::optional<int> lineMinute;
};
TodayMarks todayMarks(const ColumnLayout &layout, const TimeLayout &time, const QDateTime &now);

// The line at `y` in `column`: 2 px high, with a dot where a run of today's columns begins.
// The strip holds both, with a pixel to spare for anti-aliasing.
constexpr qreal nowLineWidth = 2;
constexpr qreal nowLineDot = 3; // radius
QRectF nowLineStrip(const GridGeometry &geometry, int column, qreal y);

// Milliseconds from `now` to the start of the next minute: 1 to 60000.
int msecsToNextMinute(const QTime &now);
