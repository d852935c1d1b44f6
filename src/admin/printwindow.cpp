/*
 * Builds an empty dialog named frmUdskriv with the title Mirvo.
 */
#include "printwindow.h"

PrintWindow::PrintWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUdskriv"));
    setWindowTitle(QStringLiteral("Mirvo"));
}
