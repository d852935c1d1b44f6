/*
 * Builds the program's fonts: Arial sized in points with a sans-serif style hint, any family sized
 * in pixels, and the dialog font through pixelFont.
 */
#include "fonts.h"

QFont arial(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11);
}
