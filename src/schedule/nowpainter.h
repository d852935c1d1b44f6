#pragma once

#include "gridgeometry.h"
#include "nowmarks.h"
#include "timelayout.h"

class QPainter;

// The line of the current time across today's columns, over the blocks and clipped to the
// body.
void paintNowLine(
    QPainter &painter, const GridGeometry &geometry, const TimeLayout &time, const TodayMarks &marks);

// Today's date heading: a pale tint with a bar in the line's colour along its foot, under
// the heading's text.
void paintTodayHeading(QPainter &painter, const QRectF &heading);
