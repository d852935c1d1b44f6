#pragma once

#include <QFont>
#include <QString>

// Arial at a point size. Where no Arial (nor a metric twin) is installed, a sans serif stands in.
QFont arial(int points, bool bold = false);

// A font sized in pixels, as the design's window layouts are.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// The design's dialog font: MS Sans Serif at 11 pixels.
QFont dialogFont();
