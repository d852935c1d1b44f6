#pragma once

#include <QDateTime>

// Appointment times are wall-clock values: the date and time of day as the user typed them,
// with no time zone. They travel as Qt::UTC date-times, on which no daylight-saving rule can
// move or refuse a time: 02:30 on the night the clocks go forward exists, and 02:30 on the
// night they go back is one time, not two.
inline QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}
