#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class ChangeWatcher;

// Shows other workstations' changes by themselves: a change the watcher reports becomes
// pending, and the pending re-read runs at the next moment when `canRun` allows it (no modal
// window open, no drag under way). The watcher is asked a few times a second, never while
// `canRun` says no, so it never runs inside another statement's wait.
class LiveRefresh : public QObject
{
    Q_OBJECT

public:
    static constexpr int intervalMs = 200;

    LiveRefresh(std::function<bool()> canRun, std::function<void()> reread, QObject *parent = nullptr);
    ~LiveRefresh() override;

    // Starts watching with `watcher`; stop() ends it. Already running, it keeps its watcher.
    void start(std::unique_ptr<ChangeWatcher> watcher);
    void stop();
    bool isRunning() const { return m_watcher != nullptr; }

private:
    void tick();
    void look();

    std::function<bool()> m_canRun;
    std::function<void()> m_reread;
    std::unique_ptr<ChangeWatcher> m_watcher;
    QTimer m_timer;
    bool m_pending = false;
    bool m_lookFailing = false; // the last look failed and was reported
};
