// Moving and resizing blocks with the mouse: the grid shows a ghost where the block would land
// and reports the landing when the block is let go; the database is written by whoever listens.

#include "gridtexts.h"
#include "plannergrid.h"

#include <QApplication>

namespace {

// How close above a block's lower edge the pointer grabs the edge instead of the block.
constexpr qreal lowerEdgeGrip = 4;

} // namespace

void PlannerGrid::setBlocksEditable(bool on)
{
    if (on == m_blocksEditable)
        return;
    m_blocksEditable = on;
    viewport()->setMouseTracking(on);
    if (!on) {
        endBlockDrag();
        viewport()->unsetCursor();
    }
}

std::optional<BlockLanding> PlannerGrid::dragLanding() const
{
    return m_blockDrag ? m_blockDrag->landing : std::nullopt;
}

QRect PlannerGrid::ghostRect() const
{
    return m_blockDrag ? m_blockDrag->ghost : QRect();
}

bool PlannerGrid::onLowerEdge(int block, const QPointF &point) const
{
    const PlacedBlock &placed = m_blocks[block];
    const AppointmentItem &item = m_items[placed.item];
    if (placed.bar || !isDraggable(item))
        return false;
    // Only an end that shows can be grabbed: a block cut at the last row keeps its hidden end.
    const int end = int(item.start.date().daysTo(item.end.date())) * 1440
        + item.end.time().msecsSinceStartOfDay() / 60000;
    if (placed.endMinute != end)
        return false;
    const QRectF rect = geometry().blockRect(placed, m_time);
    return point.y() >= rect.bottom() - lowerEdgeGrip && point.y() <= rect.bottom();
}

void PlannerGrid::armBlockDrag(const QPointF &point)
{
    const int block = blockAt(point);
    if (block < 0 || m_blocks[block].bar || !isDraggable(m_items[m_blocks[block].item]))
        return;
    BlockDrag drag;
    drag.item = m_blocks[block].item;
    drag.column = m_blocks[block].column;
    drag.resize = onLowerEdge(block, point);
    drag.fromRow = geometry().nearestCell(point).second;
    drag.pressed = point;
    m_blockDrag = drag;
}

void PlannerGrid::dragBlockTo(const QPointF &point)
{
    BlockDrag &drag = *m_blockDrag;
    if (!drag.active && (point - drag.pressed).manhattanLength() < QApplication::startDragDistance())
        return;
    drag.active = true;
    const AppointmentItem &item = m_items[drag.item];
    const auto [column, row] = geometry().nearestCell(point);
    if (drag.resize)
        drag.landing = resizeLanding(item, drag.column, row, m_time);
    else
        drag.landing = moveLanding(item, drag.fromRow, column, row, columnLayout(), m_map, m_time);

    QRect ghost;
    QString times;
    if (drag.landing) {
        times = timeSpan(drag.landing->start.time(), drag.landing->end.time(), m_regional);
        AppointmentItem landed = item;
        landed.start = drag.landing->start;
        landed.end = drag.landing->end;
        landed.resource = drag.landing->resource;
        // The ghost is placed by the same rules as the blocks, alone in its column.
        for (const PlacedBlock &placed : placeBlocks({ landed }, m_view, m_map, m_time)) {
            if (!placed.bar)
                ghost = geometry().blockRect(placed, m_time).toAlignedRect();
        }
    }
    setGhost(ghost, ghost.isEmpty() ? QString() : times);
    viewport()->setCursor(drag.resize ? Qt::SizeVerCursor : Qt::ClosedHandCursor);
}

void PlannerGrid::dropBlock()
{
    const BlockDrag drag = *m_blockDrag;
    endBlockDrag();
    if (!drag.active || !drag.landing)
        return;
    const AppointmentItem &item = m_items[drag.item];
    const BlockLanding &to = *drag.landing;
    if (to.start == item.start && to.end == item.end && to.resource == item.resource)
        return;
    emit blockDropped(item.key, to.start, to.end, to.resource);
}

void PlannerGrid::endBlockDrag()
{
    if (!m_blockDrag)
        return;
    setGhost(QRect(), QString());
    m_blockDrag.reset();
    viewport()->unsetCursor();
}

QString PlannerGrid::ghostTimes() const
{
    return m_blockDrag ? m_blockDrag->ghostTimes : QString();
}

void PlannerGrid::setGhost(const QRect &ghost, const QString &times)
{
    if (ghost == m_blockDrag->ghost && times == m_blockDrag->ghostTimes)
        return;
    // Only the two ghosts with their labels are painted again, with a pixel for their outlines.
    const auto area = [](const QRect &r, const QString &text) {
        return r.isEmpty() ? QRect()
                           : r.united(ghostLabelRect(r, text).toAlignedRect()).adjusted(-1, -1, 1, 1);
    };
    QRegion dirty = area(m_blockDrag->ghost, m_blockDrag->ghostTimes);
    m_blockDrag->ghost = ghost;
    m_blockDrag->ghostTimes = times;
    dirty += area(ghost, times);
    viewport()->update(dirty);
}
