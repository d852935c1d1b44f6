#include "liverefresh.h"

#include "data/changewatcher.h"
#include "platform/messages.h"

#include <QScopeGuard>

LiveRefresh::LiveRefresh(std::function<bool()> canRun, std::function<void()> reread, QObject *parent)
    : QObject(parent)
    , m_canRun(std::move(canRun))
    , m_reread(std::move(reread))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

LiveRefresh::~LiveRefresh() = default;

void LiveRefresh::start(QSqlDatabase db)
{
    if (m_watcher)
        return;
    m_watcher = ChangeWatcher::forDatabase(db);
    connect(m_watcher.get(), &ChangeWatcher::changed, this, [this] { m_pending = true; });
    m_pending = false;
    m_failing = false;
    m_timer.start();
}

void LiveRefresh::stop()
{
    m_timer.stop();
    m_watcher.reset();
    m_pending = false;
}

void LiveRefresh::tick()
{
    if (!m_watcher || !m_canRun())
        return;
    // The first failure shows in the error box; while the database keeps failing (another
    // workstation holding it for a while), further ticks try again without a box each time.
    if (!m_failing) {
        m_failing = !Messages::guarded([this] { step(); });
        return;
    }
    try {
        step();
        m_failing = false;
    } catch (...) { }
}

void LiveRefresh::step()
{
    if (!m_pending)
        m_watcher->check();
    if (!m_pending)
        return;
    // A change reported during the re-read stays pending; a re-read that fails is tried again.
    m_pending = false;
    bool done = false;
    const auto retry = qScopeGuard([this, &done] {
        if (!done)
            m_pending = true;
    });
    m_reread();
    done = true;
}
