/*
 * Re-reads the grid on each announced appointment change or outdated notice: at once when no modal
 * dialog is active, otherwise when that dialog finishes. Dialogs given to rereadOnClose already
 * re-read on closing, so follow() leaves them alone.
 */
#include "changefollower.h"

#include "appointments/appointmentchanges.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDialog>

ChangeFollower::ChangeFollower(AppointmentChanges *changes, std::function<void()> reread)
    : m_reread(std::move(reread))
{
    connect(changes, &AppointmentChanges::changed, this, [this] { follow(); });
    connect(changes, &AppointmentChanges::outdated, this, [this] { follow(); });
}

void ChangeFollower::rereadOnClose(QDialog *window)
{
    m_rereadOnClose.append(window);
    connect(window, &QDialog::finished, this, [this] { Messages::guarded(m_reread); });
}

void ChangeFollower::follow()
{
    // A re-read is already waiting for a dialog to close, so further changes join that one instead
    // of queuing more.
    if (m_waitingFor)
        return;
    auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!window) {
        Messages::guarded(m_reread);
        return;
    }
    if (m_rereadOnClose.contains(window))
        return;
    m_waitingFor = window;
    connect(
        window, &QDialog::finished, this,
        [this] {
            m_waitingFor.clear();
            Messages::guarded(m_reread);
        },
        Qt::SingleShotConnection);
}
