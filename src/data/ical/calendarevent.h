#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One VEVENT as the planner writes it: a booking, a repeating booking (with its rule) or one
// changed occurrence of a repeating booking (with its RECURRENCE-ID). Times are wall-clock
// values (platform/wallclock.h) in the machine's time zone.
struct CalendarEvent
{
    QString uid;
    std::optional<QDateTime> recurrenceId;
    QDateTime start;
    QDateTime end;
    QString heading; // SUMMARY
    QString notes; // DESCRIPTION, lines as stored (CR LF)
    QString location; // the resource's name
    std::optional<qint64> colour;
    QString rrule; // without "RRULE:"; empty for a single booking
    QList<QDateTime> exdates;
    bool cancelled = false;
};
