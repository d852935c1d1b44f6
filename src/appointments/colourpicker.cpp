/*
 * Fills a combo box with the named colours of entries(), each with a drawn swatch and its integer
 * as item data, and keeps at most one custom item after them. setColour picks an item by its data,
 * adding or dropping the custom one. colour() reads the current item's data back. toQColor unpacks
 * the integer with its low byte as red.
 */
#include "colourpicker.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A 12-pixel swatch with a black frame, drawn for ordinary and double-density screens so that
// neither shows an enlarged picture.
QIcon swatchIcon(const QColor &colour)
{
    const int side = 12;
    QIcon icon;
    for (const int ratio : { 1, 2 }) {
        QPixmap swatch(side * ratio, side * ratio);
        swatch.setDevicePixelRatio(ratio);
        swatch.fill(Qt::black);
        QPainter painter(&swatch);
        // Filling from (1, 1) with side - 2 leaves a one-pixel black border around a 10 by 10
        // coloured area.
        painter.fillRect(QRect(1, 1, side - 2, side - 2), colour);
        painter.end();
        icon.addPixmap(swatch);
    }
    return icon;
}

} // namespace

ColourPicker::ColourPicker(QWidget *parent)
    : QComboBox(parent)
{
    for (const Entry &entry : entries())
        addItem(swatchIcon(toQColor(entry.value)), entry.name, entry.value);
}

const QList<ColourPicker::Entry> &ColourPicker::entries()
{
    static const QList<Entry> list {
        { QStringLiteral("Black"), 0 },
        { QStringLiteral("Maroon"), 128 },
        { QStringLiteral("Green"), 32768 },
        { QStringLiteral("Olive"), 32896 },
        { QStringLiteral("Navy"), 8388608 },
        { QStringLiteral("Purple"), 8388736 },
        { QStringLiteral("Teal"), 8421376 },
        { QStringLiteral("Gray"), 8421504 },
        { QStringLiteral("Silver"), 12632256 },
        { QStringLiteral("Red"), 255 },
        { QStringLiteral("Lime"), 65280 },
        { QStringLiteral("Yellow"), 65535 },
        { QStringLiteral("Blue"), 16711680 },
        { QStringLiteral("Fuchsia"), 16711935 },
        { QStringLiteral("Aqua"), 16776960 },
        { QStringLiteral("White"), 16777215 },
        { QStringLiteral("Money Green"), 12639424 },
        { QStringLiteral("Sky Blue"), SkyBlue },
        { QStringLiteral("Cream"), 15793151 },
        { QStringLiteral("Medium Gray"), 10789024 },
    };
    return list;
}

QColor ColourPicker::toQColor(int value)
{
    // For example, 255 gives (255, 0, 0) and 32768 gives (0, 128, 0).
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void ColourPicker::setColour(int value)
{
    const int named = int(entries().size());
    int index = findData(value);
    // findData can also land on the custom item at index `named`; that counts as not named, so the
    // custom item is rebuilt for this value.
    if (index < 0 || index >= named) {
        // One custom entry at most, for the colour being shown.
        if (count() > named)
            removeItem(named);
        addItem(swatchIcon(toQColor(value)), QString::fromLatin1(CustomName), value);
        index = named;
    } else if (count() > named) {
        removeItem(named);
    }
    setCurrentIndex(index);
}

int ColourPicker::colour() const
{
    // With no current item (index -1), NoColour is given rather than empty data.
    return currentIndex() < 0 ? NoColour : currentData().toInt();
}
