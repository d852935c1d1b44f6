#include "app/startup.h"
#include "platform/mirvoapplication.h"

int main(int argc, char *argv[])
{
    MirvoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo"));
    return runMirvo(Environment::system());
}
