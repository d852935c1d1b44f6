/*
 * Keeps one single-shot precise timer aimed at the next whole minute. Each tick reads the
 * replaceable clock, truncates to the minute, re-arms the timer and emits only when the minute
 * differs from the last.
 */
#include "minuteclock.h"

#include "nowmarks.h"
#include "platform/wallclock.h"

MinuteClock::MinuteClock(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire seconds late on a minute's wait.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MinuteClock::tick);
}

void MinuteClock::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    if (isRunning())
        tick();
}

void MinuteClock::setRunning(bool running)
{
    if (running == isRunning())
        return;
    if (running) {
        tick();
    } else {
        m_timer.stop();
        // Clearing the stored minute makes the next start report a change with an invalid previous
        // value.
        m_minute = QDateTime();
    }
}

void MinuteClock::tick()
{
    const QDateTime now = m_now();
    const QDateTime minute = wallClock(now.date(), QTime(now.time().hour(), now.time().minute()));
    // Re-arming comes before the early return, so a tick within the same minute (from setClock or
    // a test) still keeps the timer running.
    m_timer.start(msecsToNextMinute(now.time()));
    if (minute == m_minute)
        return;
    const QDateTime previous = m_minute;
    m_minute = minute;
    emit minuteChanged(previous, minute);
}
