#pragma once

#include "appointmentitem.h"
#include "columnlayout.h"
#include "resourcemap.h"
#include "timelayout.h"

#include <QDateTime>
#include <optional>

// Where a block dragged with the mouse lands: its new times (wall clock, as items carry them),
// its resource and the column it then shows in.
struct BlockLanding
{
    QDateTime start;
    QDateTime end;
    int resource = 0;
    int column = -1;

    bool operator==(const BlockLanding &) const = default;
};

// Only a block within one day can be dragged: it starts and ends on one date, or ends at the
// midnight after it. Bars of rows longer than a day and rows running past midnight are not:
// their other end lies outside the column they would be dragged in.
bool isDraggable(const AppointmentItem &item);

// Moving: the block was grabbed in row `fromRow` and is held over the cell (toColumn, toRow). It keeps its
// length. Held in the row it was grabbed in, it keeps its start time; otherwise its start goes to the start
// of its row moved by the rows between, and stays within its day (not before 00:00, its end not after
// midnight). The column gives the day, and in the resource modes the resource; a column of no known resource
// (headed "UKENDT") takes no block: nothing.
std::optional<BlockLanding> moveLanding(const AppointmentItem &item, int fromRow, int toColumn, int toRow,
    const ColumnLayout &layout, const ResourceMap &map, const TimeLayout &time);

// Resizing: the block's lower edge is held over row `toRow`. Its end becomes the end of that row,
// at least one row after its start (rounded up to a row's end), at most the midnight after its day.
BlockLanding resizeLanding(const AppointmentItem &item, int column, int toRow, const TimeLayout &time);
