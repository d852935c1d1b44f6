#pragma once

class QPushButton;
class QString;
class QWidget;

// A command button of a register window, with the objectName `name`. Enter in a field of the
// window never presses it.
QPushButton *registerButton(QWidget *parent, const QString &name);
