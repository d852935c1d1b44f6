/*
 * Works out where each part of the grid lies in the painted area and maps points back to columns,
 * rows and hit areas. The constructor turns the column widths into a running table of left edges,
 * so column positions, widths and lookups by x all read one table, while every row has the same
 * height. Body positions subtract the scroll offset; the heading rows keep their y and the time
 * labels their x, so painting and hit-testing agree only when both use the same instance. The
 * static helpers build the widths for the screen, or fit them to a page, before an instance is
 * made.
 */
#include "gridgeometry.h"

#include <algorithm>
#include <cmath>

GridGeometry::GridGeometry(std::vector<qreal> columnWidths, int rowCount, qreal rowHeight, bool groupRow,
    const QSizeF &area, const QPointF &scroll, int barRows)
    : m_rowCount(std::max(0, rowCount))
    , m_rowHeight(rowHeight)
    , m_groupRow(groupRow)
    , m_area(area)
    , m_scroll(scroll)
    , m_barRows(std::max(0, barRows))
{
    // The table holds each left edge plus the end, one entry more than there are columns; with no
    // widths it holds just 0 and columnCount is 0.
    m_x.reserve(columnWidths.size() + 1);
    qreal x = 0;
    m_x.push_back(x);
    for (const qreal w : columnWidths) {
        x += w;
        m_x.push_back(x);
    }
}

std::vector<qreal> GridGeometry::columnWidths(
    int columns, int positionWidth, const std::map<int, int> &zoomed, int availableWidth)
{
    std::vector<qreal> widths;
    if (columns <= 0)
        return widths;
    // Shared widths, e.g. availableWidth 441 and 4 columns: (441 - 40 - 1) / 4 = 100 each. Integer
    // division drops leftover pixels, and each column keeps at least 1 pixel however narrow the
    // area.
    if (positionWidth <= 0) {
        const int share = std::max(1, (availableWidth - int(timeColumnWidth) - 1) / columns);
        widths.assign(columns, share);
        return widths;
    }
    widths.assign(columns, positionWidth);
    // Zoom entries for columns out of range, or with a width of 0 or less, are ignored.
    for (const auto &[column, width] : zoomed) {
        if (column >= 0 && column < columns && width > 0)
            widths[column] = width;
    }
    return widths;
}

GridGeometry GridGeometry::forPage(
    const std::vector<qreal> &columnWidths, int rowCount, bool groupRow, const QSizeF &page, int barRows)
{
    std::vector<qreal> widths = columnWidths;
    qreal total = 0;
    for (const qreal w : widths)
        total += w;
    // E.g. page width 641 leaves 600; three columns of 300 (900 in all) become 200 each. Columns
    // that already fit keep their screen widths.
    const qreal room = page.width() - timeColumnWidth - 1;
    if (total > room && !widths.empty())
        widths.assign(widths.size(), room / qreal(widths.size()));
    const qreal heading = headingRowHeight * (groupRow ? 2 : 1) + std::max(0, barRows) * (barHeight + 1);
    // E.g. no group row and no bars: heading 40, page height 441 and 10 rows give (441 - 40 - 1) /
    // 10 = 40 per row. With no rows the height is 0, so nothing is divided by zero.
    const qreal rowHeight = rowCount > 0 ? (page.height() - heading - 1) / rowCount : 0;
    return GridGeometry(widths, rowCount, rowHeight, groupRow, page, {}, barRows);
}

QRectF GridGeometry::bodyArea() const
{
    return QRectF(timeColumnWidth, headingHeight(), std::max<qreal>(0, m_area.width() - timeColumnWidth),
        std::max<qreal>(0, m_area.height() - headingHeight()));
}

// p is clamped into 0..columnCount, so columnX(columnCount()) gives the right edge of the last
// column, which groupHeadingRect and nearestCell rely on.
qreal GridGeometry::columnX(int p) const
{
    return timeColumnWidth + m_x[std::clamp(p, 0, columnCount())] - m_scroll.x();
}

qreal GridGeometry::columnWidth(int p) const
{
    return p >= 0 && p < columnCount() ? m_x[p + 1] - m_x[p] : 0;
}

qreal GridGeometry::rowY(int row) const
{
    // The row is not clamped: rowY(rowCount()) is the bottom of the last row.
    return headingHeight() + row * m_rowHeight - m_scroll.y();
}

QRectF GridGeometry::cellRect(int p, int row) const
{
    return QRectF(columnX(p), rowY(row), columnWidth(p), m_rowHeight);
}

QRectF GridGeometry::columnHeadingRect(int p) const
{
    // With a group row the groups take the top heading row and the columns the one below it.
    const qreal top = m_groupRow ? headingRowHeight : 0;
    return QRectF(columnX(p), top, columnWidth(p), headingRowHeight);
}

QRectF GridGeometry::groupHeadingRect(int firstColumn, int count) const
{
    const qreal left = columnX(firstColumn);
    return QRectF(left, 0, columnX(firstColumn + count) - left, headingRowHeight);
}

QRectF GridGeometry::timeLabelRect(int row) const
{
    return QRectF(0, rowY(row), timeColumnWidth, m_rowHeight);
}

QRectF GridGeometry::previousButtonRect() const
{
    const qreal top = m_groupRow ? headingRowHeight : 0;
    return QRectF(0, top, navigatorWidth, headingRowHeight);
}

QRectF GridGeometry::nextButtonRect() const
{
    const qreal top = m_groupRow ? headingRowHeight : 0;
    return QRectF(m_area.width() - navigatorWidth, top, navigatorWidth, headingRowHeight);
}

qreal GridGeometry::yOfMinute(int minuteOfDay, const TimeLayout &time) const
{
    // E.g. first minute 480, unit 30, row height 40: minute 540 lies 2 rows, 80 pixels, below
    // rowY(0); minutes before the first give a negative offset.
    return rowY(0) + qreal(minuteOfDay - time.firstMinute()) * m_rowHeight / time.displayUnit;
}

QRectF GridGeometry::blockRect(const PlacedBlock &block, const TimeLayout &time) const
{
    const qreal left = columnX(block.column);
    const qreal width = columnWidth(block.column);
    // Bars lie in the strip under the column heading, one line per lane, inset 1 pixel on each
    // side.
    if (block.bar) {
        const QRectF heading = columnHeadingRect(block.column);
        return QRectF(left + 1, heading.bottom() + block.lane * (barHeight + 1), width - 2, barHeight);
    }
    // E.g. a column 111 wide leaves 100 for lanes; a strip of 2 lanes takes 12, so strip blocks
    // start at left + 88 and share 12, the others share 88. The max(1, laneCount) guards the
    // division, and the height of at least 2 keeps a very short block visible.
    const qreal lanes = std::max<qreal>(0, width - itemGap);
    const qreal strip = std::min(lanes / 2, block.strip * stripLaneWidth);
    const qreal from = block.inStrip ? left + lanes - strip : left;
    const qreal laneWidth = (block.inStrip ? strip : lanes - strip) / std::max(1, block.laneCount);
    const qreal top = yOfMinute(block.startMinute, time);
    const qreal bottom = yOfMinute(block.endMinute, time);
    return QRectF(
        from + block.lane * laneWidth, top, block.laneSpan * laneWidth, std::max<qreal>(2, bottom - top));
}

int GridGeometry::columnAt(qreal x) const
{
    const qreal cx = x - timeColumnWidth + m_scroll.x();
    if (cx < 0 || cx >= contentWidth())
        return -1;
    // upper_bound finds the first edge beyond cx; the column is the one before it. With edges 0,
    // 100, 200, cx 100 gives column 1, so a point on an edge belongs to the column to its right.
    const auto it = std::upper_bound(m_x.begin(), m_x.end(), cx);
    return int(it - m_x.begin()) - 1;
}

int GridGeometry::rowAt(qreal y) const
{
    if (m_rowHeight <= 0)
        return -1;
    const qreal cy = y - headingHeight() + m_scroll.y();
    if (cy < 0)
        return -1;
    const int row = int(std::floor(cy / m_rowHeight));
    return row < m_rowCount ? row : -1;
}

std::pair<int, int> GridGeometry::visibleColumns() const
{
    const QRectF body = bodyArea();
    int first = columnAt(body.left());
    // Half a pixel in from the right edge, which belongs to the next column. A lookup that misses
    // because the body reaches past the content falls back to the first or last column; with no
    // columns that gives 0 and -1, last before first.
    int last = columnAt(body.right() - 0.5);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = columnCount() - 1;
    return { first, last };
}

std::pair<int, int> GridGeometry::visibleRows() const
{
    const QRectF body = bodyArea();
    int first = rowAt(body.top());
    int last = rowAt(body.bottom() - 0.5);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = m_rowCount - 1;
    return { first, last };
}

GridGeometry::Hit GridGeometry::hitTest(const QPointF &point) const
{
    Hit hit;
    if (point.x() < 0 || point.y() < 0 || point.x() >= m_area.width() || point.y() >= m_area.height())
        return hit;
    // The bar strip counts as heading. The navigator buttons are tested before the column headings
    // they overlap.
    if (point.y() < headingHeight()) {
        if (previousButtonRect().contains(point))
            hit.area = Hit::Previous;
        else if (nextButtonRect().contains(point))
            hit.area = Hit::Next;
        else
            hit.area = Hit::Heading;
        hit.position = point.x() < timeColumnWidth ? -1 : columnAt(point.x());
        return hit;
    }
    hit.row = rowAt(point.y());
    // A point on the time column below the rows is Outside, not TimeColumn.
    if (point.x() < timeColumnWidth) {
        hit.area = hit.row >= 0 ? Hit::TimeColumn : Hit::Outside;
        return hit;
    }
    hit.position = columnAt(point.x());
    hit.area = hit.position >= 0 && hit.row >= 0 ? Hit::Cell : Hit::Outside;
    return hit;
}

std::pair<int, int> GridGeometry::nearestCell(const QPointF &point) const
{
    if (columnCount() <= 0 || m_rowCount <= 0)
        return { -1, -1 };
    const QRectF body = bodyArea();
    // Half a pixel inside the last edge, where the last column and row still lie.
    const qreal right = std::max(body.left(), std::min(body.right(), columnX(columnCount())) - 0.5);
    const qreal bottom = std::max(body.top(), std::min(body.bottom(), rowY(m_rowCount)) - 0.5);
    const int column = columnAt(std::clamp(point.x(), body.left(), right));
    const int row = rowAt(std::clamp(point.y(), body.top(), bottom));
    // A lookup that still misses falls back to the last column or row.
    return { column < 0 ? columnCount() - 1 : column, row < 0 ? m_rowCount - 1 : row };
}

QPoint GridGeometry::autoScrollDirection(const QPointF &point) const
{
    const QRectF body = bodyArea();
    const auto side = [](qreal value, qreal low, qreal high) {
        // A point exactly on the right or bottom edge counts as beyond it, since that edge is
        // outside the body.
        return value < low ? -1 : value >= high ? 1 : 0;
    };
    return QPoint(side(point.x(), body.left(), body.right()), side(point.y(), body.top(), body.bottom()));
}
