#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

// A booking that an event of a calendar file makes. `uid` and `occurrence` name it for the
// next import of the same file: `occurrence` is empty for an event that happens once, the
// occurrence's start (its RECURRENCE-ID) for one of a repeating event, and carries " +N" for
// the Nth following day of an all-day event over several days.
struct ImportedBooking
{
    QString uid;
    QString occurrence;
    QDateTime start; // the machine's wall clock
    QDateTime end;
    QString heading;
    QString notes; // lines ended by CR LF, as the program stores them
    std::optional<qint64> colour; // only when the file gives one (a file this program wrote)
    int sequence = 0; // SEQUENCE: the later of two versions of an event in one file wins
    bool cancelled = false;
};

// The hours an all-day event is booked over on a day.
struct DaySpan
{
    QTime from;
    QTime to;
};
using DayHours = std::function<DaySpan(const QDate &)>;
