#pragma once

#include "cellselection.h"
#include "gridgeometry.h"

#include <QPointF>

class QKeyEvent;
class QMouseEvent;

// Every mouse and key input of the grid becomes one of these before anything happens.
enum class GridAction
{
    None,
    SelectCell,
    ExtendCell,
    AutoScroll,
    EndDrag,
    SelectItem,
    ContextCell,
    ContextItem,
    OpenCell,
    OpenItem,
    PreviousDay,
    NextDay,
    MoveSelection,
    ExtendSelection,
    HoverBlock,
    DragBlock,
    DropBlock,
    CancelBlockDrag,
    DeleteItem
};

// An input with what it lies on: the cell (position -1 in the time column) and the item under
// the pointer (-1 none), or the arrow of a key.
struct GridInput
{
    GridAction action = GridAction::None;
    QPointF point;
    int position = -1;
    int row = -1;
    int item = -1;
    CellMove move = CellMove::Down;
};

// What the grid is doing as the input comes.
struct GridInputState
{
    bool selectingCells = false; // cells dragged over, the button held
    bool draggingBlock = false; // a block pressed on, the button held
    bool blocksEditable = false;
    bool blockSelected = false;
};

// A mouse event on the grid's area; `hit` is where its point lies and `item` the item under it.
GridInput interpretMouse(
    const QMouseEvent &event, const GridGeometry::Hit &hit, int item, const GridInputState &state);
// A key pressed in the grid: the arrows move or extend the selection, Escape cancels a block's
// drag, Delete asks to delete the selected block where blocks are editable; Insert and the
// other keys do nothing.
GridInput interpretKey(const QKeyEvent &event, const GridInputState &state);
