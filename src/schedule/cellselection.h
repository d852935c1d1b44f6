#pragma once

#include <algorithm>

// A rectangle of cells: the anchor cell where it began and the cursor cell that the keys or
// the mouse move. Column -1 is the time column. The grid always has one, at least one cell.
struct CellSelection
{
    int anchorColumn = 0;
    int anchorRow = 0;
    int cursorColumn = 0;
    int cursorRow = 0;

    static CellSelection cell(int column, int row) { return { column, row, column, row }; }

    int firstColumn() const { return std::min(anchorColumn, cursorColumn); }
    int lastColumn() const { return std::max(anchorColumn, cursorColumn); }
    int startRow() const { return std::min(anchorRow, cursorRow); }
    int endRow() const { return std::max(anchorRow, cursorRow) + 1; } // the row after the last

    bool operator==(const CellSelection &) const = default;
};

enum class CellMove
{
    Up,
    Down,
    Left,
    Right
};

// One arrow key moves the cursor cell; with `extend` the anchor stays, so the rectangle grows
// or shrinks, otherwise the selection is the cursor cell alone. From the time column every
// key goes to the first column. Stays inside columns × rows.
CellSelection moveSelection(const CellSelection &current, CellMove move, bool extend, int columns, int rows);

// The part of `selection` that lies inside columns × rows (the time column counts as inside),
// or the first cell when none of it does.
CellSelection fitSelection(const CellSelection &selection, int columns, int rows);

// The rows that cover the same times of day after the rows changed from `fromFirstMinute` in
// rows of `fromUnit` minutes to `toFirstMinute` in rows of `toUnit`. Rows before the new first
// row come out negative; fitSelection then cuts them off.
CellSelection retimeSelection(
    const CellSelection &selection, int fromFirstMinute, int fromUnit, int toFirstMinute, int toUnit);
