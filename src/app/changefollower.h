#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class AppointmentChanges;
class QDialog;

// The grid follows every change of an appointment that AppointmentChanges announces, whichever
// command made it: it reads anew at once or, while a modal window is open over it (the
// appointment dialog, the appointment list), as that window closes, so that the grid stays as
// the window was opened on until then.
class ChangeFollower : public QObject
{
    Q_OBJECT

public:
    // `reread` has the grid read its appointments anew; a failure shows in the error box.
    ChangeFollower(AppointmentChanges *changes, std::function<void()> reread);

    // `window` has the grid read anew whenever it closes, whether or not anything changed
    // while it was open; the changes announced meanwhile are shown by that one re-read.
    void rereadOnClose(QDialog *window);

private:
    void follow();

    std::function<void()> m_reread;
    // The modal window whose closing the next re-read waits for.
    QPointer<QDialog> m_waitingFor;
    QList<QPointer<QDialog>> m_rereadOnClose;
};
