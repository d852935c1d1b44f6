#pragma once

#include "blockdrag.h"
#include "gridgeometry.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>

class GridModel;

// A block pressed on with the mouse, dragged once the pointer has moved the start distance:
// moved by its body, resized by its lower edge. It knows where the block would land, the
// ghost that shows it and the times the ghost carries; the grid paints them and reports the
// drop. The model and the geometry of the area come in with every call.
class GridDrag
{
public:
    // How close above a block's lower edge the pointer grabs the edge instead of the block.
    static constexpr qreal lowerEdgeGrip = 4;

    // A drag of the block under `point`; none where no block lies or it cannot be dragged.
    static std::optional<GridDrag> press(
        const GridModel &model, const GridGeometry &geometry, const QPointF &point);
    // Whether `point` grabs the lower edge of placed block `block`: only an end that shows can
    // be grabbed, and only of a block that can be dragged.
    static bool onLowerEdge(
        const GridModel &model, const GridGeometry &geometry, int block, const QPointF &point);

    // The pointer held at `point`: until it has moved `startDistance` from where it was pressed
    // nothing happens (false); from then on the landing and the ghost follow it.
    bool moveTo(
        const GridModel &model, const GridGeometry &geometry, const QPointF &point, int startDistance);

    bool isResize() const { return m_resize; }
    int item() const { return m_item; }
    QRect ghost() const { return m_ghost; }
    QString ghostTimes() const { return m_ghostTimes; }

    // Where the block lands when let go: none when it was never dragged, has no landing, or
    // lands where it is.
    std::optional<BlockLanding> drop(const GridModel &model) const;

private:
    int m_item = -1;
    int m_column = 0;
    bool m_resize = false;
    int m_fromRow = 0;
    QPointF m_pressed;
    bool m_active = false;
    std::optional<BlockLanding> m_landing;
    QRect m_ghost;
    QString m_ghostTimes;
};
