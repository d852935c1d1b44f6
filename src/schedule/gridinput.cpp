/*
 * Turns the grid's Qt mouse and key events into a GridInput, choosing one GridAction from the
 * event type, the button, the area hit and the grid's state. Nothing changes here: the caller acts
 * on the result. Mouse inputs carry the point, the cell and the item under it; key inputs carry an
 * arrow's direction.
 */
#include "gridinput.h"

#include <QKeyEvent>
#include <QMouseEvent>

GridInput interpretMouse(
    const QMouseEvent &event, const GridGeometry::Hit &hit, int item, const GridInputState &state)
{
    GridInput input;
    input.point = event.position();
    input.position = hit.position;
    input.row = hit.row;
    input.item = item;
    // The time column counts as cells, so pressing beside a row's time selects or opens a menu as
    // on a cell.
    const bool onCells = hit.area == GridGeometry::Hit::Cell || hit.area == GridGeometry::Hit::TimeColumn;
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        if (event.button() == Qt::LeftButton && item >= 0) {
            input.action = GridAction::OpenItem;
            break;
        }
        if (event.button() == Qt::LeftButton && hit.area == GridGeometry::Hit::Cell) {
            input.action = GridAction::OpenCell;
            break;
        }
        // A double click that opens nothing goes on as a press, so e.g. a quick second click on a
        // day button steps another day.
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        if (event.button() == Qt::LeftButton) {
            if (hit.area == GridGeometry::Hit::Previous)
                input.action = GridAction::PreviousDay;
            else if (hit.area == GridGeometry::Hit::Next)
                input.action = GridAction::NextDay;
            else if (item >= 0)
                input.action = GridAction::SelectItem;
            else if (onCells)
                input.action = GridAction::SelectCell;
        } else if (event.button() == Qt::RightButton) {
            if (item >= 0)
                input.action = GridAction::ContextItem;
            else if (onCells)
                input.action = GridAction::ContextCell;
        }
        break;
    case QEvent::MouseMove:
        // Selecting cells takes precedence over dragging a block; hovering is reported only with
        // no button held and only where blocks are editable.
        if (state.selectingCells && (event.buttons() & Qt::LeftButton))
            input.action = GridAction::ExtendCell;
        else if (state.draggingBlock && (event.buttons() & Qt::LeftButton))
            input.action = GridAction::DragBlock;
        else if (state.blocksEditable && event.buttons() == Qt::NoButton)
            input.action = GridAction::HoverBlock;
        break;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton)
            input.action = state.draggingBlock ? GridAction::DropBlock : GridAction::EndDrag;
        break;
    default:
        break;
    }
    return input;
}

GridInput interpretKey(const QKeyEvent &event, const GridInputState &state)
{
    GridInput input;
    switch (event.key()) {
    case Qt::Key_Up:
        input.move = CellMove::Up;
        break;
    case Qt::Key_Down:
        input.move = CellMove::Down;
        break;
    case Qt::Key_Left:
        input.move = CellMove::Left;
        break;
    case Qt::Key_Right:
        input.move = CellMove::Right;
        break;
    // Escape and Delete return at once, so they never become a selection move; only the arrows
    // leave the switch.
    case Qt::Key_Escape:
        if (state.draggingBlock)
            input.action = GridAction::CancelBlockDrag;
        return input;
    case Qt::Key_Delete:
        if (state.blocksEditable && state.blockSelected && !state.draggingBlock)
            input.action = GridAction::DeleteItem;
        return input;
    default:
        return input;
    }
    // Shift turns a move of the selection into an extension of it.
    const bool extend = event.modifiers() & Qt::ShiftModifier;
    input.action = extend ? GridAction::ExtendSelection : GridAction::MoveSelection;
    return input;
}
