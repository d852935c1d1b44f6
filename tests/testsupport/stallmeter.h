#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

// Measures how long the event loop of this thread goes without running: a 10 ms timer notes the
// time at each run, from construction until finish(). On a machine shared with other work the
// thread may also wait for a processor, which no program can prevent; Linux tells how long
// (/proc/thread-self/schedstat), so the time the program itself held the loop is told apart.
class StallMeter
{
public:
    explicit StallMeter(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick))
    {
        m_clock.start();
        m_lastRunDelay = runDelayNs();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
        m_timer.start();
    }

    // The thread's work is answered by another process on this machine (a PostgreSQL server's
    // backend on loopback): the time that process waits for a processor while this thread waits
    // for its answer is the machine's too, not the program's.
    void alsoCountWaitsOf(qint64 pid)
    {
        m_others << pid;
        m_lastRunDelay = runDelayNs();
    }

    // Notes the end of the measured work.
    void finish()
    {
        m_timer.stop();
        note();
    }

    // The longest gap between two runs of the event loop, in wall-clock time.
    qint64 longestMs() const { return m_longestMs; }
    // The longest gap less the time the thread waited for a processor in it (the wall-clock
    // gap where the system does not tell).
    qint64 longestHeldMs() const { return m_longestHeldMs; }

private:
    // Nanoseconds this thread has waited on a run queue, or -1 when the system does not tell.
    static qint64 runDelayNs(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        bool ok = false;
        const qint64 value = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : -1;
        return ok ? value : -1;
    }

    // This thread's waits and those of the processes it counts with it.
    qint64 runDelayNs() const
    {
        qint64 total = runDelayNs(QStringLiteral("/proc/thread-self/schedstat"));
        for (const qint64 pid : m_others) {
            // A process the system does not tell of counts as never waiting.
            const qint64 other = runDelayNs(QStringLiteral("/proc/%1/schedstat").arg(pid));
            if (total >= 0 && other > 0)
                total += other;
        }
        return total;
    }

    void note()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 runDelay = runDelayNs();
        const qint64 gap = now - m_last;
        const qint64 waitedForProcessor
            = runDelay >= 0 && m_lastRunDelay >= 0 ? (runDelay - m_lastRunDelay) / 1000000 : 0;
        m_longestMs = std::max(m_longestMs, gap);
        m_longestHeldMs = std::max(m_longestHeldMs, gap - waitedForProcessor);
        m_last = now;
        m_lastRunDelay = runDelay;
        if (m_onTick)
            m_onTick();
    }

    std::function<void()> m_onTick;
    QList<qint64> m_others;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_lastRunDelay = -1;
    qint64 m_longestMs = 0;
    qint64 m_longestHeldMs = 0;
};
