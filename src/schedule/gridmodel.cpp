/*
 * Holds the state behind the grid (view, resource map, time layout, items, cell selection, column
 * widths and zooms) and derives the placed blocks from it. Changes that affect placement end in
 * place(), which rebuilds m_blocks; blocks refer to items by index, so they are rebuilt whenever
 * m_items changes. The selected item is kept by key, and place() drops the key once its item is
 * gone. Geometry, texts, hit lookups and the painting scene are worked out on demand; the scene
 * points at the model's own time, items and blocks rather than holding them.
 */
#include "gridmodel.h"

#include "gridtexts.h"
#include "platform/errors.h"
#include "platform/wallclock.h"

bool GridModel::setView(const ViewState &view, const ResourceMap &map)
{
    // Counts of 0 or less and an invalid day keep what is shown.
    ViewState next = view;
    if (next.numberOfDays <= 0)
        next.numberOfDays = m_view.numberOfDays;
    if (next.numberOfResources <= 0)
        next.numberOfResources = m_view.numberOfResources;
    if (!next.day.isValid())
        next.day = m_view.day;
    // A changed view clears the zooms and the selected item and fits the cells to the new columns;
    // a changed map alone only re-places. False when neither changed, so nothing needs repainting.
    const bool layout = !(next == m_view);
    if (!layout && map == m_map)
        return false;
    m_view = next;
    m_map = map;
    if (layout) {
        m_zoomed.clear();
        m_selection = fitSelection(m_selection, columnCount(), m_time.rowCount());
        m_selectedKey.clear();
    }
    place();
    return true;
}

QString GridModel::columnHeading(int p) const
{
    return columnLayout().columnHeading(p, m_map, m_regional.dateSeparator);
}

QString GridModel::groupHeading(int group) const
{
    return columnLayout().groupHeading(group, m_map, m_regional.dateSeparator);
}

int GridModel::columnResource(int p) const
{
    const int slot = columnSlot(p);
    const int resource = m_map.resourceOfSlot(slot);
    // Where the map has no resource for a slot, the slot number stands in.
    return resource >= 0 ? resource : slot;
}

void GridModel::setTimeLayout(const TimeLayout &layout)
{
    TimeLayout next = layout;
    if (next.displayUnit <= 0)
        next.displayUnit = 30;
    // The selection is retimed from the old first minute and unit to the new ones before m_time is
    // replaced, then fitted to the new row count.
    const CellSelection retimed = retimeSelection(
        m_selection, m_time.firstMinute(), m_time.displayUnit, next.firstMinute(), next.displayUnit);
    m_time = next;
    m_selection = fitSelection(retimed, columnCount(), m_time.rowCount());
    place();
}

bool GridModel::applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours)
{
    const ColumnLayout layout = columnLayout();
    std::vector<int> weekdays;
    // The weekday of each shown column goes to the layout rules along with the settings and
    // opening hours.
    for (int p = 0; p < layout.columnCount(); ++p)
        weekdays.push_back(layout.columnDay(p).dayOfWeek());
    const TimeLayout next = ::applyTimeLayout(m_time, settings, hours, weekdays);
    const bool rowsChanged = next.displayStart != m_time.displayStart || next.displayEnd != m_time.displayEnd
        || next.displayUnit != m_time.displayUnit;
    // Only a change of rows goes through setTimeLayout, which retimes the selection and re-places;
    // otherwise the new layout is stored without placing again.
    if (rowsChanged)
        setTimeLayout(next);
    else
        m_time = next;
    return rowsChanged;
}

bool GridModel::setDisplayScale(int pixels)
{
    if (pixels <= 0 || pixels == m_displayScale)
        return false;
    m_displayScale = pixels;
    return true;
}

void GridModel::setFixedColumnWidth(int pixels)
{
    m_positionWidth = std::max(0, pixels);
    m_zoomed.clear();
}

bool GridModel::zoomColumn(int p)
{
    // Zooms only apply with fixed widths and a zoom width set. Zooming an already zoomed column
    // still returns true.
    if (p < 0 || p >= columnCount() || m_positionWidth <= 0 || m_positionZoomWidth <= 0)
        return false;
    m_zoomed[p] = m_positionZoomWidth;
    return true;
}

bool GridModel::unzoomColumn(int p)
{
    if (p < 0 || p >= columnCount() || m_positionWidth <= 0 || m_positionZoomWidth <= 0)
        return false;
    m_zoomed.erase(p);
    return true;
}

std::vector<qreal> GridModel::columnWidths(int availableWidth) const
{
    return GridGeometry::columnWidths(columnCount(), m_positionWidth, m_zoomed, availableWidth);
}

GridGeometry GridModel::geometry(const QSizeF &size, const QPointF &scroll) const
{
    // The row height is the display scale, and the bar rows come from the placed blocks, so the
    // heading grows with the bars.
    return GridGeometry(columnWidths(int(size.width())), m_time.rowCount(), m_displayScale,
        columnLayout().hasGroups(), size, scroll, barRowCount(m_blocks));
}

GridGeometry GridModel::pageGeometry(int screenWidth, const QSizeF &page) const
{
    // Widths are worked out for the screen width first, then fitted to the page by forPage.
    return GridGeometry::forPage(columnWidths(screenWidth), m_time.rowCount(), columnLayout().hasGroups(),
        page, barRowCount(m_blocks));
}

void GridModel::setItems(std::vector<AppointmentItem> items)
{
    m_items = std::move(items);
    place();
}

void GridModel::clearItems()
{
    m_items.clear();
    m_selectedKey.clear();
    place();
}

bool GridModel::setUnreadNotice(const QString &text)
{
    if (text == m_unreadNotice)
        return false;
    m_unreadNotice = text;
    return true;
}

void GridModel::place()
{
    m_blocks = placeBlocks(m_items, m_view, m_map, m_time);
    if (selectedIndex() < 0)
        m_selectedKey.clear();
}

bool GridModel::setCellSelection(const CellSelection &selection)
{
    if (selection == m_selection)
        return false;
    m_selection = selection;
    return true;
}

void GridModel::moveSelection(CellMove move, bool extend)
{
    m_selection = ::moveSelection(m_selection, move, extend, columnCount(), m_time.rowCount());
    // Moving the cells by key leaves any selected item.
    m_selectedKey.clear();
}

bool GridModel::selectItem(const QString &key)
{
    for (const PlacedBlock &block : m_blocks) {
        // The first block of the item with that key is taken; a key with no placed block gives
        // false and changes nothing.
        if (m_items[block.item].key != key)
            continue;
        m_selectedKey = key;
        if (!block.bar) {
            // E.g. first minute 480, unit 30, block 510 to 600: rows (30 / 30) = 1 to (119 / 30) =
            // 3. The end minute is exclusive, so the -1 keeps a block ending on a row's edge out
            // of the next row; the max keeps a zero-length block on its start row. Bars leave the
            // cells as they are.
            const int first = (block.startMinute - m_time.firstMinute()) / m_time.displayUnit;
            const int last
                = std::max(first, (block.endMinute - m_time.firstMinute() - 1) / m_time.displayUnit);
            m_selection = CellSelection { block.column, first, block.column, last };
        }
        return true;
    }
    return false;
}

bool GridModel::unselectItem()
{
    if (m_selectedKey.isEmpty())
        return false;
    m_selectedKey.clear();
    return true;
}

int GridModel::selectedIndex() const
{
    if (m_selectedKey.isEmpty())
        return -1;
    // A linear search by key; -1 when no item or the key is no longer among the items.
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[i].key == m_selectedKey)
            return i;
    }
    return -1;
}

std::optional<AppointmentItem> GridModel::selectedItem() const
{
    const int i = selectedIndex();
    if (i < 0)
        return std::nullopt;
    return m_items[i];
}

int GridModel::selectedBlock() const
{
    const int item = selectedIndex();
    for (int i = 0; item >= 0 && i < int(m_blocks.size()); ++i) {
        if (m_blocks[i].item == item)
            return i;
    }
    return -1;
}

QString GridModel::selectedStartText() const
{
    const auto item = selectedItem();
    return item ? blockTimeText(item->start, m_regional.timeSeparator) : QString();
}

QString GridModel::selectedEndText() const
{
    const auto item = selectedItem();
    return item ? blockTimeText(item->end, m_regional.timeSeparator) : QString();
}

GridPick GridModel::pick() const
{
    // A selected item gives its own times and resource; otherwise the selected cells do.
    if (const auto item = selectedItem())
        return { item->start, item->end, item->resource, item->key };
    const int p = selectedPosition();
    return { cellTime(p, selectionStartRow()), cellTime(p, selectionEndRow()), columnResource(p), {} };
}

QDateTime GridModel::cellTime(int p, int row) const
{
    // Negative coordinates throw, so pick throws when no column is selected.
    if (p < 0 || row < 0)
        throw MirvoError(QStringLiteral("Invalid cell coordinates"));
    // E.g. displayStart 16 and unit 30: row 2 starts (16 + 2) * 30 = 540 minutes, 09:00, after
    // midnight of the column's day.
    const qint64 minutes = qint64(m_time.displayStart + row) * m_time.displayUnit;
    return wallClock(columnDay(p), QTime(0, 0)).addSecs(minutes * 60);
}

QString GridModel::rowTimeText(int row) const
{
    return m_regional.formatShortTime(
        QTime(0, 0).addSecs(qint64(m_time.displayStart + row) * m_time.displayUnit * 60));
}

QString GridModel::resourceName(int p) const
{
    if (m_view.mode == ViewMode::days || p < 0 || p >= columnCount())
        return {};
    const QString name = m_map.nameOfSlot(columnSlot(p));
    return name.isEmpty() ? ResourceMap::unknownName() : name;
}

QString GridModel::cellName(int p, int row) const
{
    if (p < 0 || row < 0 || p >= columnCount() || row >= m_time.rowCount())
        return {};
    const QDateTime start = cellTime(p, row);
    // A cell ends where the next row starts.
    return ::cellName(start.date(), start.time(), cellTime(p, row + 1).time(), resourceName(p), m_regional);
}

QString GridModel::blockResourceName(int block) const
{
    if (block < 0 || block >= int(m_blocks.size()))
        return {};
    if (m_view.mode != ViewMode::days)
        return resourceName(m_blocks[block].column);
    // Without resource columns the blocks are those of the picked resource: named by the map.
    const int slot = m_map.slotOfResource(m_items[m_blocks[block].item].resource);
    return slot >= 0 ? m_map.nameOfSlot(slot) : QString();
}

int GridModel::blockAt(const QPointF &point, const GridGeometry &geometry) const
{
    // Blocks are drawn in order; the last one under the point is the one seen.
    for (int i = int(m_blocks.size()) - 1; i >= 0; --i) {
        const PlacedBlock &block = m_blocks[i];
        // A timed block counts only inside the body, so its part scrolled under the headings or
        // time column catches nothing; bars in the heading strip always count.
        if (!block.bar && !geometry.bodyArea().contains(point))
            continue;
        if (geometry.blockRect(block, m_time).contains(point))
            return i;
    }
    return -1;
}

QRectF GridModel::itemRect(const QString &key, const GridGeometry &geometry) const
{
    for (const PlacedBlock &block : m_blocks) {
        if (m_items[block.item].key == key)
            return geometry.blockRect(block, m_time);
    }
    // An empty rect when no block carries the key.
    return {};
}

QString GridModel::toolTipAt(const QPointF &point, const GridGeometry &geometry) const
{
    const int block = blockAt(point, geometry);
    if (block < 0)
        return {};
    return blockToolTipHtml(m_items[m_blocks[block].item], blockResourceName(block), m_regional);
}

TodayMarks GridModel::todayMarks(const QDateTime &now) const
{
    return ::todayMarks(columnLayout(), m_time, now);
}

GridScene GridModel::scene() const
{
    const ColumnLayout layout = columnLayout();
    GridScene s;
    for (int p = 0; p < layout.columnCount(); ++p)
        s.columnHeadings.append(layout.columnHeading(p, m_map, m_regional.dateSeparator));
    for (int group = 0; group < layout.groupCount(); ++group)
        s.groupHeadings.append(layout.groupHeading(group, m_map, m_regional.dateSeparator));
    s.columnsPerGroup = layout.columnsPerGroup();
    // These point into the model, so the scene must not outlive it.
    s.time = &m_time;
    s.items = &m_items;
    s.blocks = &m_blocks;
    s.timeSeparator = m_regional.timeSeparator;
    s.selectionFirstColumn = m_selection.firstColumn();
    s.selectionLastColumn = m_selection.lastColumn();
    s.selectionStart = m_selection.startRow();
    s.selectionEnd = m_selection.endRow();
    s.selectedItem = selectedIndex();
    return s;
}
