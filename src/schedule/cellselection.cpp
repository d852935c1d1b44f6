/*
 * Moves, fits and remaps rectangles of grid cells as keys are pressed and as the row timing
 * changes. moveSelection first fits the selection to the grid, then steps its cursor. fitSelection
 * also cuts off the rows that retimeSelection leaves outside the new grid.
 */
#include "cellselection.h"

namespace {

// Division that rounds towards minus infinity, so minutes before the first row give negative rows.
int floorDiv(int a, int b)
{
    // E.g. floorDiv(-1, 30): -1/30 is 0 with remainder -1, and the signs differ, so the result is
    // -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

CellSelection moveSelection(const CellSelection &current, CellMove move, bool extend, int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return {};
    CellSelection next = fitSelection(current, columns, rows);
    // From the time column any key lands on column 0 in the same row.
    if (next.cursorColumn < 0) {
        next = CellSelection::cell(0, next.cursorRow);
    } else {
        switch (move) {
        case CellMove::Up:
            next.cursorRow = std::max(0, next.cursorRow - 1);
            break;
        case CellMove::Down:
            next.cursorRow = std::min(rows - 1, next.cursorRow + 1);
            break;
        case CellMove::Left:
            next.cursorColumn = std::max(0, next.cursorColumn - 1);
            break;
        case CellMove::Right:
            next.cursorColumn = std::min(columns - 1, next.cursorColumn + 1);
            break;
        }
    }
    if (!extend) {
        next.anchorColumn = next.cursorColumn;
        next.anchorRow = next.cursorRow;
    }
    return next;
}

CellSelection fitSelection(const CellSelection &selection, int columns, int rows)
{
    // The time column stays only when the whole selection lies in it; a rectangle that also covers
    // day columns is cut to start at column 0.
    const int lowestColumn = selection.lastColumn() < 0 ? -1 : 0;
    if (columns <= 0 || rows <= 0 || selection.firstColumn() >= columns
        || selection.lastColumn() < lowestColumn || selection.startRow() >= rows || selection.endRow() <= 0)
        return {};
    CellSelection fitted = selection;
    for (int *column : { &fitted.anchorColumn, &fitted.cursorColumn })
        *column = std::clamp(*column, lowestColumn, columns - 1);
    for (int *row : { &fitted.anchorRow, &fitted.cursorRow })
        *row = std::clamp(*row, 0, rows - 1);
    return fitted;
}

CellSelection retimeSelection(
    const CellSelection &selection, int fromFirstMinute, int fromUnit, int toFirstMinute, int toUnit)
{
    if (fromUnit <= 0 || toUnit <= 0)
        return selection;
    // The earlier end keeps the start of its cell, the later one the last minute of its cell.
    const auto mapped = [&](int row, bool earlier) {
        // E.g. from 30-minute rows at 480 to 60-minute rows at 420: row 3 as the later end is
        // minute 599, and (599-420)/60 gives row 2.
        const int minute = fromFirstMinute + row * fromUnit + (earlier ? 0 : fromUnit - 1);
        return floorDiv(minute - toFirstMinute, toUnit);
    };
    CellSelection next = selection;
    // When both are on one row, the anchor takes the start and the cursor the end of the same
    // cell.
    const bool anchorEarlier = selection.anchorRow <= selection.cursorRow;
    next.anchorRow = mapped(selection.anchorRow, anchorEarlier);
    next.cursorRow = mapped(selection.cursorRow, !anchorEarlier);
    return next;
}
