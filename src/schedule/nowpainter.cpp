/*
 * Paints the red now line across today's columns, with a dot where each run of adjacent columns
 * begins. It also marks a today heading with a tint and a bottom bar.
 */
#include "nowpainter.h"

#include "gridpainter.h"

#include <QPainter>

void paintNowLine(
    QPainter &painter, const GridGeometry &geometry, const TimeLayout &time, const TodayMarks &marks)
{
    if (!marks.lineMinute || marks.columns.empty())
        return;
    const qreal y = geometry.yOfMinute(*marks.lineMinute, time);
    const QRectF body = geometry.bodyArea();
    // A line outside the body, e.g. scrolled off, paints nothing. Clipping to the body keeps the
    // dots off the headings.
    if (y < body.top() || y > body.bottom())
        return;
    painter.save();
    painter.setClipRect(body);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GridLook::nowLine);
    for (std::size_t i = 0; i < marks.columns.size(); ++i) {
        const int p = marks.columns[i];
        const qreal left = geometry.columnX(p);
        painter.fillRect(
            QRectF(left, y - nowLineWidth / 2, geometry.columnWidth(p), nowLineWidth), GridLook::nowLine);
        // Resources of one day stand side by side: one dot where their line begins.
        if (i == 0 || marks.columns[i - 1] != p - 1)
            painter.drawEllipse(QPointF(left + nowLineDot + 1, y), nowLineDot, nowLineDot);
    }
    painter.restore();
}

void paintTodayHeading(QPainter &painter, const QRectF &heading)
{
    painter.fillRect(heading, GridLook::todayHeading);
    // A 3 px bar along the heading's bottom edge, in the now line's colour.
    painter.fillRect(QRectF(heading.left(), heading.bottom() - 3, heading.width(), 3), GridLook::nowLine);
}
