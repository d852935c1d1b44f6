/*
 * Creates a named push button that never becomes its dialog's automatic default for Enter.
 */
#include "registerbutton.h"

#include <QPushButton>

QPushButton *registerButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
