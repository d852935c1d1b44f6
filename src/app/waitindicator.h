#pragma once

#include "data/databasewait.h"

#include <QDialog>
#include <functional>

// The small modal window that shows while a statement waits for another workstation: what the
// planner is doing and a Cancel button. It is shown as it is made and closes when destroyed.
class WaitIndicator : public QDialog, public DatabaseWait::Indicator
{
    Q_OBJECT

public:
    // Interface texts: 62 the caption, 63 the message, 64 the button; the message while a lost
    // connection is opened again is ConnectionTexts::Reconnecting.
    static constexpr int CaptionText = 62;
    static constexpr int MessageText = 63;
    static constexpr int CancelText = 64;

    WaitIndicator(
        const std::function<QString(int)> &lookupText, DatabaseWait::Reason reason, QWidget *parent);

    bool cancelled() const override { return m_cancelled; }

    // Installs indicators over the active window, with texts from `lookupText`, for `owner`.
    static void install(const void *owner, std::function<QString(int)> lookupText);

protected:
    void reject() override;

private:
    bool m_cancelled = false;
};
