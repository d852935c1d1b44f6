/*
 * Implements the children of the grid's accessible table: headers, body cells and appointment
 * blocks. Each holds only the grid pointer and its position. It answers text, rectangle and state
 * by asking the grid's model and geometry at call time. Once its position falls outside the
 * current counts, it reports itself invalid and returns empty text and rectangle. onScreen
 * converts rectangles from viewport to screen coordinates.
 */
#include "gridaccessiblechildren.h"

#include "gridaccessible.h"
#include "gridtexts.h"
#include "plannergrid.h"

#include <QWidget>
#include <QWindow>

namespace {

// A rectangle of the viewport in screen coordinates, as assistive technology expects.
QRect onScreen(const PlannerGrid *grid, const QRectF &rect)
{
    // toAlignedRect rounds outward so the whole fractional rectangle is covered. Only the corner
    // is mapped, and the size is kept as it is.
    const QRect r = rect.toAlignedRect();
    return QRect(grid->viewport()->mapToGlobal(r.topLeft()), r.size());
}

} // namespace

AccessibleGridChild::AccessibleGridChild(PlannerGrid *grid)
    : m_grid(grid)
{ }

QWindow *AccessibleGridChild::window() const
{
    // The native window of the grid's top-level widget; null once the grid is gone.
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleGridChild::parent() const
{
    // Looked up each time from Qt; null after the grid is destroyed.
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

AccessibleGridHeader::AccessibleGridHeader(PlannerGrid *grid, bool column, int index)
    : AccessibleGridChild(grid)
    , m_column(column)
    , m_index(index)
{ }

bool AccessibleGridHeader::isValid() const
{
    if (!m_grid || m_index < 0)
        return false;
    // A column header is checked against the column count, a row header against the time rows.
    return m_index < (m_column ? m_grid->model().columnCount() : m_grid->model().timeLayout().rowCount());
}

QString AccessibleGridHeader::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    return m_column ? m_grid->model().columnHeading(m_index) : m_grid->model().rowTimeText(m_index);
}

QRect AccessibleGridHeader::rect() const
{
    if (!isValid())
        return {};
    const GridGeometry g = m_grid->geometry();
    return onScreen(m_grid, m_column ? g.columnHeadingRect(m_index) : g.timeLabelRect(m_index));
}

QAccessible::Role AccessibleGridHeader::role() const
{
    return m_column ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State AccessibleGridChild::selectableState() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    return s;
}

QAccessible::State AccessibleGridHeader::state() const
{
    QAccessible::State s;
    // Headers are neither selectable nor focusable; they report only whether they still exist.
    s.invalid = !isValid();
    return s;
}

AccessibleGridCell::AccessibleGridCell(PlannerGrid *grid, int row, int column)
    : AccessibleGridChild(grid)
    , m_row(row)
    , m_column(column)
{ }

bool AccessibleGridCell::isValid() const
{
    return m_grid && m_row >= 0 && m_column >= 0 && m_row < m_grid->model().timeLayout().rowCount()
        && m_column < m_grid->model().columnCount();
}

QString AccessibleGridCell::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    return m_grid->model().cellName(m_column, m_row);
}

QRect AccessibleGridCell::rect() const
{
    return isValid() ? onScreen(m_grid, m_grid->geometry().cellRect(m_column, m_row)) : QRect();
}

QAccessible::State AccessibleGridCell::state() const
{
    QAccessible::State s = selectableState();
    if (s.invalid)
        return s;
    s.selected = isSelected();
    const CellSelection &selection = m_grid->model().cellSelection();
    // The cursor cell is focused only while the grid has focus and no item key is selected.
    s.focused = m_grid->hasFocus() && m_grid->model().selectedKey().isEmpty()
        && selection.cursorColumn == m_column && selection.cursorRow == m_row;
    const GridGeometry g = m_grid->geometry();
    // A cell scrolled out of the body area is reported both invisible and offscreen.
    s.invisible = s.offscreen = !g.bodyArea().intersects(g.cellRect(m_column, m_row));
    return s;
}

void *AccessibleGridCell::interface_cast(QAccessible::InterfaceType t)
{
    // Only the table-cell interface is offered; any other type gets null.
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this)
                                                : nullptr;
}

bool AccessibleGridCell::isSelected() const
{
    if (!isValid())
        return false;
    const CellSelection &selection = m_grid->model().cellSelection();
    // Same rectangle test the table uses: columns inclusive, rows end-exclusive.
    return m_column >= selection.firstColumn() && m_column <= selection.lastColumn()
        && m_row >= selection.startRow() && m_row < selection.endRow();
}

QList<QAccessibleInterface *> AccessibleGridCell::columnHeaderCells() const
{
    // The parent is taken to be the AccessibleGrid, so the header is found through its numbering.
    auto *grid = static_cast<AccessibleGrid *>(parent());
    return grid ? QList<QAccessibleInterface *> { grid->child(grid->columnHeaderIndex(m_column)) }
                : QList<QAccessibleInterface *> {};
}

QList<QAccessibleInterface *> AccessibleGridCell::rowHeaderCells() const
{
    auto *grid = static_cast<AccessibleGrid *>(parent());
    return grid ? QList<QAccessibleInterface *> { grid->child(grid->rowHeaderIndex(m_row)) }
                : QList<QAccessibleInterface *> {};
}

AccessibleGridBlock::AccessibleGridBlock(PlannerGrid *grid, int block)
    : AccessibleGridChild(grid)
    , m_block(block)
{ }

bool AccessibleGridBlock::isValid() const
{
    return m_grid && m_block >= 0 && m_block < int(m_grid->model().blocks().size());
}

QString AccessibleGridBlock::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    // The block index points into the placements, which point into items by index; both belong to
    // the current read.
    const AppointmentItem &item = m_grid->model().items()[m_grid->model().blocks()[m_block].item];
    switch (t) {
    case QAccessible::Name:
        return blockName(
            item, m_grid->model().blockResourceName(m_block), m_grid->model().regionalSettings());
    case QAccessible::Description:
        // Note lines form a multi-line description.
        return item.noteLines.join(u'\n');
    default:
        return {};
    }
}

QRect AccessibleGridBlock::rect() const
{
    if (!isValid())
        return {};
    return onScreen(m_grid,
        m_grid->geometry().blockRect(m_grid->model().blocks()[m_block], m_grid->model().timeLayout()));
}

QAccessible::State AccessibleGridBlock::state() const
{
    QAccessible::State s = selectableState();
    if (s.invalid)
        return s;
    const auto selected = m_grid->model().selectedItem();
    // Selection is compared by item key, so every block of the selected item shows as selected.
    s.selected
        = selected && selected->key == m_grid->model().items()[m_grid->model().blocks()[m_block].item].key;
    s.focused = s.selected && m_grid->hasFocus();
    return s;
}
