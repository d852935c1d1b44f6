/*
 * Opens the database and returns 1 if that fails; otherwise it builds and shows the windows and
 * runs the event loop.
 */
#include "startup.h"

#include "mainwindow.h"

#include <QApplication>

int runMirvo(const Environment &environment)
{
    MainWindow frmMirvo(environment);
    if (!frmMirvo.openDatabase())
        return 1;
    frmMirvo.createWindows();
    frmMirvo.show();
    return QApplication::exec();
}
