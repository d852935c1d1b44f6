/*
 * Paints a bold, word-wrapped notice in a red-framed yellow box centred on an area, measuring the
 * text first so the box fits it.
 */
#include "noticepainter.h"

#include "gridpainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

void paintNotice(QPainter &painter, const QRect &area, const QString &text)
{
    painter.save();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int margin = metrics.height() / 2;
    // Two thirds of the width less both margins, at least 1. E.g. a 600 px area with margin 8
    // gives 400 − 16 = 384.
    const int width = std::max(1, area.width() * 2 / 3 - 2 * margin);
    const QRect textRect = metrics.boundingRect(QRect(0, 0, width, area.height()), Qt::TextWordWrap, text);
    QRect box(0, 0, textRect.width() + 2 * margin, textRect.height() + 2 * margin);
    box.moveCenter(area.center());
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(GridLook::tooltipYellow);
    painter.drawRect(box);
    painter.drawText(
        box.adjusted(margin, margin, -margin, -margin), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}
