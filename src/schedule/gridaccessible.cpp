/*
 * Exposes PlannerGrid to Qt's accessibility layer as a table whose children share one flat
 * numbering: column headers, row headers, cells row by row, then blocks. child() turns a number
 * into a kind and position. childOf() makes each interface once per kind and position and caches
 * its registered id, and indexOfChild() decodes the cache key back into a number. Children carry
 * only positions and ask the grid's model and geometry on each call. announceReset() drops them
 * after a layout change, and announceSelection() reports the selected block or the cursor cell.
 */
#include "gridaccessible.h"

#include "gridaccessiblechildren.h"
#include "plannergrid.h"

namespace {

// One observer for every grid in the process; while it is null, events go to Qt only.
AccessibleGrid::EventObserver eventObserver = nullptr;

void send(QAccessibleEvent *event)
{
    QAccessible::updateAccessibility(event);
    if (eventObserver)
        eventObserver(event);
}

quint64 childKey(int kind, int a, int b)
{
    // Kind fills the top byte, a the next 32 bits and b the low 24 bits, so b above 0xFFFFFF is
    // cut off. Example: Cell (2), row 2, column 5 gives (2 << 56) | (2 << 24) | 5.
    return (quint64(kind) << 56) | (quint64(quint32(a)) << 24) | quint64(quint32(b) & 0xFFFFFF);
}

} // namespace

AccessibleGrid::AccessibleGrid(PlannerGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{ }

AccessibleGrid::~AccessibleGrid()
{
    forgetChildren();
}

QAccessibleInterface *AccessibleGrid::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PlannerGrid") && object && object->isWidgetType())
        return new AccessibleGrid(static_cast<PlannerGrid *>(object));
    return nullptr;
}

PlannerGrid *AccessibleGrid::grid() const
{
    return static_cast<PlannerGrid *>(widget());
}

QAccessible::Role AccessibleGrid::role() const
{
    return QAccessible::Table;
}

QString AccessibleGrid::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // With no name set, the table is named by the range from the first to the last column heading.
    if (t == QAccessible::Name && text.isEmpty() && columnCount() > 0)
        text = grid()->model().columnHeading(0) + QStringLiteral("–")
            + grid()->model().columnHeading(columnCount() - 1);
    return text;
}

int AccessibleGrid::columnCount() const
{
    return grid()->model().columnCount();
}

int AccessibleGrid::rowCount() const
{
    return grid()->model().timeLayout().rowCount();
}

int AccessibleGrid::columnHeaderIndex(int column) const
{
    return column >= 0 && column < columnCount() ? column : -1;
}

int AccessibleGrid::rowHeaderIndex(int row) const
{
    // Row headers follow the column headers: with 7 columns, row 0's header is child 7.
    return row >= 0 && row < rowCount() ? columnCount() + row : -1;
}

int AccessibleGrid::cellIndex(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return -1;
    // Cells follow both header runs: with 7 columns and 10 rows, row 1 column 2 is 7 + 10 + 1 * 7
    // + 2 = 26.
    return columnCount() + rowCount() + row * columnCount() + column;
}

int AccessibleGrid::blockIndex(int block) const
{
    if (block < 0 || block >= int(grid()->model().blocks().size()))
        return -1;
    // Blocks start after columns + rows + rows * columns children, which is written here as rows *
    // (columns + 1).
    return columnCount() + rowCount() * (columnCount() + 1) + block;
}

int AccessibleGrid::childCount() const
{
    return columnCount() + rowCount() * (columnCount() + 1) + int(grid()->model().blocks().size());
}

QAccessibleInterface *AccessibleGrid::child(int index) const
{
    const int columns = columnCount();
    const int rows = rowCount();
    if (index < 0)
        return nullptr;
    if (index < columns)
        return childOf(Kind::ColumnHeader, index, 0);
    index -= columns;
    if (index < rows)
        return childOf(Kind::RowHeader, index, 0);
    index -= rows;
    // Each run is peeled off in turn. With 7 columns and 10 rows, index 26 leaves 26 - 7 - 10 = 9,
    // which is row 9 / 7 = 1, column 9 % 7 = 2.
    if (index < rows * columns)
        return childOf(Kind::Cell, index / columns, index % columns);
    index -= rows * columns;
    if (index < int(grid()->model().blocks().size()))
        return childOf(Kind::Block, index, 0);
    return nullptr;
}

QAccessibleInterface *AccessibleGrid::childOf(Kind kind, int a, int b) const
{
    const quint64 key = childKey(int(kind), a, b);
    // A cached id is turned back into its interface, so repeated calls give the same object until
    // forgetChildren drops it.
    if (const auto found = m_children.constFind(key); found != m_children.constEnd())
        return QAccessible::accessibleInterface(found.value());
    QAccessibleInterface *made = nullptr;
    switch (kind) {
    case Kind::ColumnHeader:
        made = new AccessibleGridHeader(grid(), true, a);
        break;
    case Kind::RowHeader:
        made = new AccessibleGridHeader(grid(), false, a);
        break;
    case Kind::Cell:
        made = new AccessibleGridCell(grid(), a, b);
        break;
    case Kind::Block:
        made = new AccessibleGridBlock(grid(), a);
        break;
    }
    // The cache keeps the registered id under the key, which is how indexOfChild finds kind and
    // position again.
    m_children.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

int AccessibleGrid::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    // Linear search by id. The matching key is renumbered against the current counts, so a child
    // whose position is now out of range yields -1.
    for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
        if (it.value() != id)
            continue;
        const int kind = int(it.key() >> 56);
        const int a = int((it.key() >> 24) & 0xFFFFFFFF);
        const int b = int(it.key() & 0xFFFFFF);
        switch (Kind(kind)) {
        case Kind::ColumnHeader:
            return columnHeaderIndex(a);
        case Kind::RowHeader:
            return rowHeaderIndex(a);
        case Kind::Cell:
            return cellIndex(a, b);
        case Kind::Block:
            return blockIndex(a);
        }
    }
    return -1;
}

QAccessibleInterface *AccessibleGrid::childAt(int x, int y) const
{
    // Screen coordinates are mapped into the viewport. Blocks lie over cells, so they are tested
    // first.
    const QPointF point = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const int block = grid()->model().blockAt(point, grid()->geometry());
    if (block >= 0)
        return child(blockIndex(block));
    const GridGeometry::Hit hit = grid()->geometry().hitTest(point);
    if (hit.area == GridGeometry::Hit::Cell)
        return child(cellIndex(hit.row, hit.position));
    if (hit.area == GridGeometry::Hit::TimeColumn)
        return child(rowHeaderIndex(hit.row));
    if (hit.area == GridGeometry::Hit::Heading && hit.position >= 0)
        return child(columnHeaderIndex(hit.position));
    return nullptr;
}

QAccessibleInterface *AccessibleGrid::focusChild() const
{
    // Only a focused grid has a focused child, and a selected block takes precedence over the
    // cursor cell.
    if (!grid()->hasFocus())
        return nullptr;
    const int block = grid()->model().selectedBlock();
    if (block >= 0)
        return child(blockIndex(block));
    const CellSelection &selection = grid()->model().cellSelection();
    return child(cellIndex(selection.cursorRow, selection.cursorColumn));
}

void *AccessibleGrid::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface *AccessibleGrid::cellAt(int row, int column) const
{
    return child(cellIndex(row, column));
}

int AccessibleGrid::selectedCellCount() const
{
    // The selection is one rectangle, so its cell count is selected rows times selected columns.
    return selectedRowCount() * selectedColumnCount();
}

QList<QAccessibleInterface *> AccessibleGrid::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int row : selectedRows()) {
        for (int column : selectedColumns())
            cells.append(cellAt(row, column));
    }
    return cells;
}

QString AccessibleGrid::columnDescription(int column) const
{
    return columnHeaderIndex(column) >= 0 ? grid()->model().columnHeading(column) : QString();
}

QString AccessibleGrid::rowDescription(int row) const
{
    return rowHeaderIndex(row) >= 0 ? grid()->model().rowTimeText(row) : QString();
}

QList<int> AccessibleGrid::selectedColumns() const
{
    QList<int> columns;
    const CellSelection &selection = grid()->model().cellSelection();
    // Columns run inclusive from firstColumn to lastColumn, clamped to 0 and columnCount.
    for (int c = std::max(0, selection.firstColumn()); c <= selection.lastColumn() && c < columnCount(); ++c)
        columns.append(c);
    return columns;
}

QList<int> AccessibleGrid::selectedRows() const
{
    QList<int> rows;
    const CellSelection &selection = grid()->model().cellSelection();
    // Rows are end-exclusive: from startRow up to but not including endRow, clamped to 0 and
    // rowCount.
    for (int r = std::max(0, selection.startRow()); r < selection.endRow() && r < rowCount(); ++r)
        rows.append(r);
    return rows;
}

int AccessibleGrid::selectedColumnCount() const
{
    return int(selectedColumns().size());
}

int AccessibleGrid::selectedRowCount() const
{
    return int(selectedRows().size());
}

bool AccessibleGrid::isColumnSelected(int column) const
{
    // A column counts as selected only when all its rows are.
    return selectedColumns().contains(column) && selectedRowCount() == rowCount();
}

bool AccessibleGrid::isRowSelected(int row) const
{
    // A row counts as selected only when the rectangle spans every column.
    return selectedRows().contains(row) && selectedColumnCount() == columnCount();
}

void AccessibleGrid::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Any table change invalidates the positions the cached children carry.
    forgetChildren();
}

void AccessibleGrid::forgetChildren()
{
    // Each registered interface is deleted through QAccessible, and the cache is emptied so
    // childOf makes fresh ones.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
}

void AccessibleGrid::setEventObserver(EventObserver observer)
{
    eventObserver = observer;
}

// Qt passes the events on only while a bridge listens; the children are forgotten either way.
void AccessibleGrid::announceReset(PlannerGrid *grid)
{
    // The children are dropped before the event goes out, so a reader that queries on reset gets
    // interfaces for the new layout.
    if (auto *self = dynamic_cast<AccessibleGrid *>(QAccessible::queryAccessibleInterface(grid)))
        self->forgetChildren();
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
    send(&event);
}

void AccessibleGrid::announceSelection(PlannerGrid *grid)
{
    auto *self = dynamic_cast<AccessibleGrid *>(QAccessible::queryAccessibleInterface(grid));
    if (!self)
        return;
    const int block = grid->model().selectedBlock();
    const CellSelection &selection = grid->model().cellSelection();
    // The event names the selected block's child if there is one, else the cursor cell's; an
    // out-of-range cursor gives -1.
    const int index
        = block >= 0 ? self->blockIndex(block) : self->cellIndex(selection.cursorRow, selection.cursorColumn);
    QAccessibleEvent selected(grid, QAccessible::Selection);
    selected.setChild(index);
    send(&selected);
    // Focus is announced only when the grid has focus and the child number exists.
    if (grid->hasFocus() && index >= 0) {
        QAccessibleEvent focus(grid, QAccessible::Focus);
        focus.setChild(index);
        send(&focus);
    }
}
