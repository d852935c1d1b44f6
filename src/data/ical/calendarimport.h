#pragma once

#include "data/appointment.h"
#include "data/appointmentchange.h"
#include "data/changecontext.h"
#include "importedbooking.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <optional>
#include <vector>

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

// What the import does with one event of the file.
struct PlannedBooking
{
    enum class Kind
    {
        Added,
        Changed,
        Unchanged,
        KeptEdited,
        KeptDeleted,
        Cancelled,
    };

    Kind kind = Kind::Added;
    QString uid;
    QString occurrence;
    // What the booking holds after the import (no key for a new one; the file's values for the
    // kinds that write nothing).
    Appointment wanted;
    // The booking as read when the plan was made.
    std::optional<Appointment> stored;
    // The booking was found by its key (a file this program wrote): the map learns it.
    bool foundByKey = false;
    // The fingerprint the map holds of what the last import wrote; empty for a new booking.
    QString written;
};

// The whole import, read but not written: every event of the file with what becomes of it.
struct ImportPlan
{
    int resource = 0;
    std::vector<PlannedBooking> bookings;

    ImportCounts counts() const;
};

// What an import wrote: its counts, and each row it changed (before and after).
struct ImportResult
{
    ImportCounts counts;
    QList<AppointmentChange> changes;
};

// Reads the file and the bookings of earlier imports, and says what an import would do.
// Writes nothing. Throws CalendarFileError, before anything is read, for a file that is no
// iCalendar or breaks it; MirvoError when the resource does not exist or the database fails.
ImportPlan planImport(QSqlDatabase db, const QByteArray &file, const ImportOptions &options);

// Writes a plan in one transaction recorded with `context`: all of it or, when anything fails
// (`guard` included), nothing. A booking that another workstation changed or deleted after the
// plan was read keeps that version and counts as kept. Throws MirvoError.
ImportResult applyImport(
    QSqlDatabase db, const ImportPlan &plan, const ChangeContext &context = {}, const GroupGuard &guard = {});

// Imports a calendar file into the bookings of one resource: planImport, then (unless a dry
// run) applyImport. Each event is found again by its UID (and RECURRENCE-ID) on the next import
// of the same file: a booking that holds what the import last wrote is brought up to the file,
// one the user changed or deleted in the planner since is left as it is. A booking this program
// exported (its UID is its key) is found by its key on a first import.
ImportCounts importCalendar(QSqlDatabase db, const QByteArray &file, const ImportOptions &options);
