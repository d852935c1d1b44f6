#include "nowpainter.h"

#include "gridpainter.h"

#include <QPainter>
#include <QPolygonF>

void paintNowLine(
    QPainter &painter, const GridGeometry &geometry, const TimeLayout &time, const TodayMarks &marks)
{
    if (!marks.lineMinute || marks.columns.empty())
        return;
    const qreal y = geometry.yOfMinute(*marks.lineMinute, time);
    const QRectF body = geometry.bodyArea();
    if (y < body.top() || y > body.bottom())
        return;
    painter.save();
    painter.setClipRect(body);
    for (const int p : marks.columns)
        painter.fillRect(
            QRectF(geometry.columnX(p), y - nowLineWidth / 2, geometry.columnWidth(p), nowLineWidth),
            GridLook::nowLine);
    painter.setClipRect(QRectF(0, body.top(), GridGeometry::timeColumnWidth, body.height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GridLook::nowLine);
    const QRectF pointer = nowLinePointer(y).adjusted(1, 1, 0, -1);
    painter.drawPolygon(QPolygonF({ pointer.topLeft(), QPointF(pointer.right(), y), pointer.bottomLeft() }));
    painter.restore();
}

void paintTodayHeading(QPainter &painter, const QRectF &heading)
{
    painter.fillRect(heading, GridLook::todayHeading);
    painter.fillRect(QRectF(heading.left(), heading.bottom() - 3, heading.width(), 3), GridLook::nowLine);
}
