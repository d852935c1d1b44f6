#include "databasewait.h"

#include "platform/errors.h"
#include "platform/waitcancelled.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlError>
#include <QThread>
#include <QTimer>

namespace {

// The indicator appears when a wait lasts long enough to be noticed.
constexpr int showIndicatorAfterMs = 500;
// Between two attempts the event loop runs this long; with the engines' own short waits per
// attempt the window is never held much longer than this.
constexpr int retryEveryMs = 20;
constexpr int patienceWithoutIndicatorMs = 30000;

struct Installed
{
    const void *owner = nullptr;
    DatabaseWait::IndicatorFactory factory;
};

Installed &installed()
{
    static Installed i;
    return i;
}

QAtomicInt patienceSetting(-1);
QAtomicInt waiting;

struct WaitingScope
{
    WaitingScope() { waiting.ref(); }
    ~WaitingScope() { waiting.deref(); }
    WaitingScope(const WaitingScope &) = delete;
    WaitingScope &operator=(const WaitingScope &) = delete;
};

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Lets the event loop run for a moment. Before the indicator shows, user input stays queued, so
// no command can start inside this one; the modal indicator then keeps it from other windows.
void pause(bool indicatorShown)
{
    if (!onGuiThread()) {
        QThread::msleep(retryEveryMs);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(retryEveryMs, &loop, &QEventLoop::quit);
    loop.exec(indicatorShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// The loop of both waits; `cancelled` throws what a cancel means for the wait.
void waitUntil(const std::function<bool()> &attempt, const std::function<QString()> &failureText,
    DatabaseWait::Reason reason, const std::function<void()> &cancelled)
{
    if (attempt())
        return;
    WaitingScope scope;
    const bool withIndicator = onGuiThread() && installed().factory;
    const int setting = patienceSetting.loadRelaxed();
    const int patience = setting >= 0 ? setting : withIndicator ? -1 : patienceWithoutIndicatorMs;
    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<DatabaseWait::Indicator> indicator;
    for (;;) {
        if (patience >= 0 && waited.elapsed() >= patience)
            throw MirvoError(failureText());
        if (!indicator && withIndicator && waited.elapsed() >= showIndicatorAfterMs)
            indicator = installed().factory(reason);
        pause(indicator != nullptr);
        if (indicator && indicator->cancelled())
            cancelled();
        if (attempt())
            return;
    }
}

} // namespace

namespace DatabaseWait {

void setIndicator(const void *owner, IndicatorFactory factory)
{
    installed() = { owner, std::move(factory) };
}

void removeIndicator(const void *owner)
{
    if (installed().owner == owner)
        installed() = {};
}

void setPatience(int milliseconds)
{
    patienceSetting.storeRelaxed(milliseconds);
}

bool isWaiting()
{
    return waiting.loadRelaxed() > 0;
}

bool isHeldByOther(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // SQLite: SQLITE_BUSY (5), another connection holds the file; a COMMIT through the driver
    // reports only its text. PostgreSQL: lock_not_available, raised when lock_timeout runs out.
    return code == QLatin1String("5") || code == QLatin1String("55P03")
        || error.databaseText().contains(QLatin1String("database is locked"));
}

void untilFree(const std::function<bool()> &attempt, const std::function<QString()> &failureText)
{
    waitUntil(attempt, failureText, Reason::HeldByOther, [] { throw WaitCancelled(); });
}

void untilBack(const std::function<bool()> &attempt, const std::function<QString()> &failureText)
{
    waitUntil(attempt, failureText, Reason::ConnectionLost, [&] { throw MirvoError(failureText()); });
}

} // namespace DatabaseWait
