#include "colourpicker.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon swatch(int value)
{
    const int side = 12;
    QPixmap square(side, side);
    square.fill(ColourPicker::toQColor(value));
    QPainter painter(&square);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, side - 1, side - 1);
    painter.end();
    return QIcon(square);
}

} // namespace

ColourPicker::ColourPicker(QWidget *parent)
    : QComboBox(parent)
{
    for (const Entry &entry : entries())
        addItem(swatch(entry.value), entry.name, entry.value);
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
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void ColourPicker::setColor(int value)
{
    const int named = int(entries().size());
    int index = findData(value);
    if (index < 0 || index >= named) {
        // One custom entry at most, for the colour being shown.
        if (count() > named)
            removeItem(named);
        addItem(swatch(value), QString::fromLatin1(CustomName), value);
        index = named;
    } else if (count() > named) {
        removeItem(named);
    }
    setCurrentIndex(index);
}

int ColourPicker::color() const
{
    return currentIndex() < 0 ? NoColour : currentData().toInt();
}
