// Moving and resizing blocks with the mouse: the grid shows a ghost where the block would land
// and reports the landing when the block is let go; the database is written by whoever listens.

#include "gridpainter.h"
#include "plannergrid.h"

#include <QApplication>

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

QRect PlannerGrid::ghostRect() const
{
    return m_ghost;
}

QString PlannerGrid::ghostTimes() const
{
    return m_ghostTimes;
}

void PlannerGrid::hoverBlock(const QPointF &point)
{
    const GridGeometry g = geometry();
    const int block = m_model.blockAt(point, g);
    if (block >= 0 && GridDrag::onLowerEdge(m_model, g, block, point))
        viewport()->setCursor(Qt::SizeVerCursor);
    else
        viewport()->unsetCursor();
}

void PlannerGrid::armBlockDrag(const QPointF &point)
{
    endBlockDrag();
    m_blockDrag = GridDrag::press(m_model, geometry(), point);
}

void PlannerGrid::dragBlockTo(const QPointF &point)
{
    if (!m_blockDrag->moveTo(m_model, geometry(), point, QApplication::startDragDistance()))
        return;
    setGhost(m_blockDrag->ghost(), m_blockDrag->ghostTimes());
    viewport()->setCursor(m_blockDrag->isResize() ? Qt::SizeVerCursor : Qt::ClosedHandCursor);
}

void PlannerGrid::dropBlock()
{
    const GridDrag drag = *m_blockDrag;
    endBlockDrag();
    const std::optional<BlockLanding> to = drag.drop(m_model);
    if (to)
        emit blockDropped(m_model.items()[drag.item()].key, to->start, to->end, to->resource);
}

void PlannerGrid::endBlockDrag()
{
    if (!m_blockDrag)
        return;
    setGhost(QRect(), QString());
    m_blockDrag.reset();
    viewport()->unsetCursor();
}

void PlannerGrid::setGhost(const QRect &ghost, const QString &times)
{
    if (ghost == m_ghost && times == m_ghostTimes)
        return;
    // Only the two ghosts with their labels are painted again, with a pixel for their outlines.
    const auto area = [](const QRect &r, const QString &text) {
        return r.isEmpty() ? QRect()
                           : r.united(ghostLabelRect(r, text).toAlignedRect()).adjusted(-1, -1, 1, 1);
    };
    QRegion dirty = area(m_ghost, m_ghostTimes);
    m_ghost = ghost;
    m_ghostTimes = times;
    dirty += area(ghost, times);
    viewport()->update(dirty);
}
