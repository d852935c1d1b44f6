#pragma once

#include "nowmarks.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class MinuteClock;
class PlannerGrid;
class TodayButton;

// The grid's part that follows the clock: the current time as a line across today's columns,
// today's date headings marked, and the button in the heading corner (with its key) that asks
// for today. Off by default; on, it repaints only the strips the line leaves and enters.
class GridNowLine : public QObject
{
    Q_OBJECT

public:
    explicit GridNowLine(PlannerGrid *grid);

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // The clock the line follows; the system's unless a test gives its own.
    void setClock(std::function<QDateTime()> now);
    MinuteClock *clock() const { return m_clock; }
    TodayButton *button() const { return m_button; }

    // Today's columns and the line's minute as the screen shows them now (empty when off).
    TodayMarks marks() const;
    // Puts the button in the heading corner, after every layout and resize.
    void placeButton();

signals:
    // The button or its key asks for today, by the clock the line follows; whoever holds the
    // view moves the grid there, and today's line is then scrolled into view.
    void todayRequested(const QDate &today);

private:
    void minuteChanged(const QDateTime &previous, const QDateTime &current);
    void showNow();

    PlannerGrid *m_grid;
    MinuteClock *m_clock;
    TodayButton *m_button;
    bool m_shown = false;
};
