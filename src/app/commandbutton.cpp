/*
 * Creates a QPushButton under `parent` with an object name, fixed geometry, the given font and
 * focus by Tab only.
 */
#include "commandbutton.h"

#include <QPushButton>

QPushButton *commandButton(
    QWidget *parent, const QString &name, const QString &caption, const QRect &geometry, const QFont &font)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(font);
    return button;
}
