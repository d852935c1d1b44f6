#include "liverefresh.h"

#include "data/changewatcher.h"
#include "platform/errors.h"
#include "platform/messages.h"

LiveRefresh::LiveRefresh(std::function<bool()> canRun, std::function<void()> reread, QObject *parent)
    : QObject(parent)
    , m_canRun(std::move(canRun))
    , m_reread(std::move(reread))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

LiveRefresh::~LiveRefresh() = default;

void LiveRefresh::start(std::unique_ptr<ChangeWatcher> watcher)
{
    if (m_watcher)
        return;
    m_watcher = std::move(watcher);
    connect(m_watcher.get(), &ChangeWatcher::changed, this, [this] { m_pending = true; });
    m_pending = false;
    m_lookFailing = false;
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
    look();
    if (!m_pending)
        return;
    // A re-read that fails shows in the error box like any command's; the next change (or
    // "O&pdater") reads again.
    m_pending = false;
    Messages::guarded(m_reread);
}

void LiveRefresh::look()
{
    if (m_pending)
        return;
    // The first failure shows in the error box; while the database keeps failing, later looks
    // try again without a box five times a second.
    if (!m_lookFailing) {
        m_lookFailing = !Messages::guarded([this] { m_watcher->check(); });
        return;
    }
    try {
        m_watcher->check();
        m_lookFailing = false;
    } catch (const MirvoError &) { }
}
