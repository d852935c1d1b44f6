#include "app/startup.h"
#include "platform/mirvoapplication.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    MirvoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo"));
    // The desktop's menu entry and icon, as installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("dk.mirvo.Mirvo"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("mirvo")));
    return runMirvo(Environment::system());
}
