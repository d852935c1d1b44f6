/*
 * Wraps Qt's event delivery so that an exception escaping a handler is caught: a cancelled wait
 * ends quietly, and any other failure shows its text in the error box.
 */
#include "mirvoapplication.h"

#include "messages.h"
#include "waitcancelled.h"

MirvoApplication::MirvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool MirvoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const WaitCancelled &) {
        return false;
    } catch (...) {
        Messages::showError(Messages::errorText(std::current_exception()));
        return false;
    }
}
