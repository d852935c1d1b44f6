/*
 * Tracks one mouse drag of an appointment block, from press through moves to drop. press() picks
 * the block under the point and chooses between moving it and resizing its end. moveTo() starts
 * only past a distance threshold, then computes a landing, a ghost rectangle and its time text.
 * drop() returns the landing only when it changes start, end or resource. The item is held by
 * index into the model's items, which must stay the same read between press and drop.
 */
#include "griddrag.h"

#include "gridmodel.h"
#include "gridtexts.h"

std::optional<GridDrag> GridDrag::press(
    const GridModel &model, const GridGeometry &geometry, const QPointF &point)
{
    const int block = model.blockAt(point, geometry);
    if (block < 0)
        return std::nullopt;
    const PlacedBlock &placed = model.blocks()[block];
    // Bars and items that isDraggable rejects give no drag, and the press is treated as not a
    // drag.
    if (placed.bar || !isDraggable(model.items()[placed.item]))
        return std::nullopt;
    GridDrag drag;
    drag.m_item = placed.item;
    drag.m_column = placed.column;
    drag.m_resize = onLowerEdge(model, geometry, block, point);
    drag.m_fromRow = geometry.nearestCell(point).second;
    drag.m_pressed = point;
    return drag;
}

bool GridDrag::onLowerEdge(
    const GridModel &model, const GridGeometry &geometry, int block, const QPointF &point)
{
    const PlacedBlock &placed = model.blocks()[block];
    const AppointmentItem &item = model.items()[placed.item];
    if (placed.bar || !isDraggable(item))
        return false;
    // A block cut at the last row keeps its hidden end.
    const int end = int(item.start.date().daysTo(item.end.date())) * 1440
        + item.end.time().msecsSinceStartOfDay() / 60000;
    // Only a block showing the item's real end offers the grip, so a cut block cannot be resized
    // from its clipped edge.
    if (placed.endMinute != end)
        return false;
    const QRectF rect = geometry.blockRect(placed, model.timeLayout());
    // The grip is the last lowerEdgeGrip pixels of the block's rectangle.
    return point.y() >= rect.bottom() - lowerEdgeGrip && point.y() <= rect.bottom();
}

bool GridDrag::moveTo(
    const GridModel &model, const GridGeometry &geometry, const QPointF &point, int startDistance)
{
    // Below the threshold the drag stays inactive, with no landing and no ghost.
    if (!m_active && (point - m_pressed).manhattanLength() < startDistance)
        return false;
    m_active = true;
    const TimeLayout &time = model.timeLayout();
    const AppointmentItem &item = model.items()[m_item];
    const auto [column, row] = geometry.nearestCell(point);
    if (m_resize)
        m_landing = resizeLanding(item, m_column, row, time);
    else
        m_landing
            = moveLanding(item, m_fromRow, column, row, model.columnLayout(), model.resourceMap(), time);

    m_ghost = QRect();
    m_ghostTimes.clear();
    // A move with no valid landing leaves the ghost empty but still counts as handled.
    if (!m_landing)
        return true;
    AppointmentItem landed = item;
    landed.start = m_landing->start;
    landed.end = m_landing->end;
    landed.resource = m_landing->resource;
    // The ghost is placed by the same rules as the blocks, alone in its column.
    for (const PlacedBlock &placed : placeBlocks({ landed }, model.view(), model.resourceMap(), time)) {
        // Bars are skipped; when the landing spans several columns, the last placed block's
        // rectangle is kept.
        if (!placed.bar)
            m_ghost = geometry.blockRect(placed, time).toAlignedRect();
    }
    if (!m_ghost.isEmpty())
        m_ghostTimes = timeSpan(m_landing->start.time(), m_landing->end.time(), model.regionalSettings());
    return true;
}

std::optional<BlockLanding> GridDrag::drop(const GridModel &model) const
{
    if (!m_active || !m_landing)
        return std::nullopt;
    const AppointmentItem &item = model.items()[m_item];
    // A drop back on the same times and resource is no change.
    if (m_landing->start == item.start && m_landing->end == item.end && m_landing->resource == item.resource)
        return std::nullopt;
    return m_landing;
}
