#pragma once

#include <QRect>
#include <QString>

class QPainter;

// A notice in the middle of `area`, over whatever is painted there: red text on the tooltip
// yellow in a framed box, wrapped to at most two thirds of the width.
void paintNotice(QPainter &painter, const QRect &area, const QString &text);
