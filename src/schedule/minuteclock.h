#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

// Reports each new minute of a clock. One single-shot timer is aimed at the start of the
// next minute and aimed anew at every tick, so it never drifts and catches a clock that was
// set or a machine that slept at the next minute it sees. The clock is a seam: tests give
// their own and call tick() instead of waiting.
class MinuteClock : public QObject
{
    Q_OBJECT

public:
    explicit MinuteClock(QObject *parent = nullptr);

    void setClock(std::function<QDateTime()> now);
    // The clock's time when it last ticked, seconds dropped.
    QDateTime minute() const { return m_minute; }

    void setRunning(bool running);
    bool isRunning() const { return m_timer.isActive(); }
    // How long the timer waits from the last tick; for tests.
    int interval() const { return m_timer.interval(); }

    // Reads the clock, reports a changed minute and aims the timer at the next one.
    void tick();

signals:
    void minuteChanged(const QDateTime &previous, const QDateTime &current);

private:
    std::function<QDateTime()> m_now;
    QTimer m_timer;
    QDateTime m_minute;
};
