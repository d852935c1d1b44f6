#pragma once

#include "importedbooking.h"

#include <QByteArray>
#include <QSqlDatabase>

// How one import went, or would go (a dry run).
struct ImportCounts
{
    int added = 0; // new bookings
    int changed = 0; // bookings of an earlier import brought up to the file
    int unchanged = 0; // bookings that already hold what the file says
    int keptEdited = 0; // changed in the planner since the last import: the planner's version stays
    int keptDeleted = 0; // deleted in the planner since the last import: not made again
    int cancelled = 0; // cancelled events (STATUS:CANCELLED): not booked

    bool operator==(const ImportCounts &) const = default;
};

struct ImportOptions
{
    int resource = 0; // the resource every booking goes to
    DayHours dayHours; // the hours of an all-day event's days
    QDateTime horizon; // repeating events are booked up to here
    qint64 colour = 0; // of new bookings, when the file gives none
    bool dryRun = false; // count only, write nothing
};

// Imports a calendar file into the bookings of one resource, in one transaction: all of it or,
// when anything fails, nothing. Each event is found again by its UID (and RECURRENCE-ID) on
// the next import of the same file: a booking that holds what the import last wrote is brought
// up to the file, one the user changed or deleted in the planner since is left as it is.
// A booking this program exported (its UID is its key) is found by its key on a first import.
// Throws CalendarFileError, before anything is read or written, for a file that is no iCalendar
// or breaks it; MirvoError when the resource does not exist or the database fails.
ImportCounts importCalendar(QSqlDatabase db, const QByteArray &file, const ImportOptions &options);
