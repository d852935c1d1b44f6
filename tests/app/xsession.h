#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// An X server of the test's own (Xvfb on a display it finds free) with a window manager
// (openbox) on it, for tests that look at windows as the window manager sees them. Made before
// QApplication, which then connects to it; both programs end with this object.
class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when the session runs; otherwise what failed.
    QString failure() const { return m_failure; }
    // ":N", for DISPLAY.
    QByteArray display() const { return m_display; }

private:
    void start();

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    QByteArray m_display;
    QString m_failure;
};
