#include "xsession.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Starts a program quietly: its output would only clutter the test's.
pid_t spawn(const QList<QByteArray> &arguments, int closed = -1)
{
    std::vector<char *> argv;
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (closed >= 0)
        posix_spawn_file_actions_addclose(&actions, closed);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool running(pid_t pid)
{
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

// Whether the display's root window holds the property with a window in it.
bool rootNamesAWindow(const QByteArray &display, const char *property)
{
    const QByteArray command = "xprop -display " + display + " -root " + property + " 2>/dev/null";
    FILE *out = popen(command.constData(), "r");
    if (!out)
        return false;
    char line[256] = {};
    const bool found = std::fgets(line, sizeof line, out) && QByteArray(line).contains("# 0x");
    pclose(out);
    return found;
}

// Waits up to `milliseconds` for the condition.
bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

XSession::XSession()
{
    start();
}

void XSession::start()
{
    // The server writes the number of the display it found free, and only once it accepts clients.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        m_failure = QStringLiteral("no pipe");
        return;
    }
    m_server = spawn({ "Xvfb", "-displayfd", QByteArray::number(pipeEnds[1]), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp" },
        pipeEnds[0]);
    close(pipeEnds[1]);
    QByteArray number;
    char c = 0;
    while (m_server > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    close(pipeEnds[0]);
    if (m_server <= 0 || number.isEmpty()) {
        m_failure = QStringLiteral("Xvfb did not start (is the package xvfb installed?)");
        return;
    }
    m_display = ":" + number;

    setenv("DISPLAY", m_display.constData(), 1);
    m_windowManager = spawn({ "openbox", "--sm-disable" });
    if (!waitFor(
            [this] {
                return !running(m_windowManager) || rootNamesAWindow(m_display, "_NET_SUPPORTING_WM_CHECK");
            },
            20000)
        || !running(m_windowManager)) {
        m_failure = QStringLiteral("openbox did not start on %1 (are openbox and x11-utils installed?)")
                        .arg(QString::fromLatin1(m_display));
        return;
    }
    // It has announced itself before it takes windows, and a window mapped in between is never
    // framed: it is ready once it has framed a window of its own, mapped anew until it has.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const pid_t probe = spawn({ "xmessage", "-geometry", "+0+0", "Mirvo" });
        const bool framed = waitFor([this] { return rootNamesAWindow(m_display, "_NET_CLIENT_LIST"); }, 2000);
        stop(probe);
        if (framed)
            return;
    }
    m_failure = QStringLiteral("openbox on %1 frames no window").arg(QString::fromLatin1(m_display));
}

XSession::~XSession()
{
    stop(m_windowManager);
    stop(m_server);
}
