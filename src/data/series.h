#pragma once

#include "appointment.h"
#include "appointmentchange.h"
#include "recurrencerule.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// A repeating booking (one row of ScheduleSeries): its rule and what each occurrence holds.
// Every occurrence is an ordinary Schedules row of its own; the series only says how to make
// them and which rows they are (OccurrenceLink).
struct Series
{
    QString key; // SERIESKEY, a braced GUID like KEYFIELD
    RecurrenceRule rule; // RRULE and DTSTART; EXDATEs and changed occurrences when read with them
    qint64 length = 0; // LENGTH: seconds from an occurrence's start to its end
    int resource = 0; // MEK
    QString heading; // SUBJECT
    QString notes; // NOTES
    qint64 colour = 0; // COLOR
    // CUSTOMER, SERVICE, STATUS: the customer, kind and status every occurrence carries, where
    // customers are in use; none where they never were (STATUS NULL or no such columns).
    std::optional<BookingDetails> details;
    // NEXTDUE: the first RECURRENCE-ID not yet made into a row; none once every one is made.
    std::optional<QDateTime> nextDue;

    bool operator==(const Series &) const = default;

    // The row the series makes for this RECURRENCE-ID, without a key, with the series' details.
    Appointment occurrence(const QDateTime &recurrenceId) const;
    // Whether the stored row is still the one the series makes: an older copy of the program
    // that edits an occurrence knows nothing of the series. A row read with its details must
    // hold the series' too (a series without details gives plain ones): a status set on one
    // occurrence alone makes it an exception.
    bool makes(const Appointment &row, const QDateTime &recurrenceId) const;
};

enum class OccurrenceState
{
    Regular = 0, // the row is what the series makes
    Changed = 1, // an exception: the row was changed on its own and keeps its values
    Deleted = 2, // an exception: the occurrence was deleted (the rule's EXDATE); no row
};

// One row of ScheduleOccurrences: which Schedules row is a series' occurrence.
struct OccurrenceLink
{
    QString seriesKey; // SERIESKEY
    QDateTime recurrenceId; // RECURRENCEID
    QString rowKey; // KEYFIELD of the Schedules row; empty when deleted
    OccurrenceState state = OccurrenceState::Regular; // STATE

    bool operator==(const OccurrenceLink &) const = default;
};

template<typename T> struct RowChange
{
    std::optional<T> before;
    std::optional<T> after;
};

// Everything one operation on series wrote, row by row, before and after: the Schedules rows,
// the series and the links. Written back the other way round (reversed()), it undoes the
// operation as one step.
struct SeriesChange
{
    std::vector<AppointmentChange> appointments;
    std::vector<RowChange<Series>> series;
    std::vector<RowChange<OccurrenceLink>> links;

    bool isEmpty() const { return appointments.empty() && series.empty() && links.empty(); }
    SeriesChange reversed() const;
};
