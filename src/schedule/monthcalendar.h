#pragma once

#include <QCalendarWidget>

class QKeyEvent;
class QToolButton;

// The day that a key moves a calendar's cursor to from `from`: arrows by a day or a week,
// Home and End to the month's first and last day, PageUp and PageDown by a month. An invalid
// date for any other key.
QDate calendarKeyTarget(const QDate &from, int key, bool rightToLeft);

// One of the month calendars beside the grid: weeks from Monday, no week numbers, only the
// shown month's days, weekend numbers red, the selected day white on teal and today sunken.
// Only a calendar with browse buttons lets the user change month and year (by the buttons,
// the keys or the wheel); the others keep the month the program sets, which reports nothing.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    MonthCalendar(const QLocale &locale, bool browseButtons, QWidget *parent = nullptr);

    // Selects the date and shows its month, silently.
    void setDate(const QDate &date);
    QDate date() const { return selectedDate(); }

    // Whether the selected day is marked; only the calendar last clicked marks its day.
    bool selectionShown() const { return m_selectionShown; }
    void setSelectionShown(bool shown);

    void setToday(const QDate &today);

signals:
    // The user picked a day.
    void dayPicked(const QDate &date);
    // The user browsed to another month or year; the selected date has moved into it.
    void monthBrowsed(int year, int month);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void browse(int months);
    void followPage(int year, int month);

    bool leavesShownMonth(const QKeyEvent *event) const;

    bool m_browsable;
    bool m_selectionShown = true;
    QDate m_today = QDate::currentDate();
};
