#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// A push button of the main window at a fixed place, reached by Tab but not by a click's focus.
QPushButton *commandButton(
    QWidget *parent, const QString &name, const QString &caption, const QRect &geometry, const QFont &font);
