#include "mirvoapplication.h"

#include "messages.h"

MirvoApplication::MirvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool MirvoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Messages::showError(Messages::errorText(std::current_exception()));
        return false;
    }
}
