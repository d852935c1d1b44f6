#pragma once

#include "series.h"

#include <QDate>
#include <functional>
#include <map>
#include <vector>

// What each operation on a series writes, worked out from the series as stored, without the
// database: SeriesStore reads the state, asks one of these for the change and writes it.

// A series as stored: its row, its links in RECURRENCE-ID order and the Schedules rows they name
// (by key; a row deleted by an older copy of the program is missing).
struct SeriesState
{
    Series series;
    std::vector<OccurrenceLink> links;
    std::map<QString, Appointment> rows;

    // The link's state as the rows now stand: a regular occurrence whose row an older copy of
    // the program changed or deleted is an exception.
    OccurrenceState actualState(const OccurrenceLink &link) const;
};

// Occurrences are made two years ahead of today (or up to the series' end); later ones as time
// passes.
QDateTime seriesHorizon(const QDate &today);

// New keys for rows and series; newGuid in the program, a counter in tests.
using KeyMaker = std::function<QString()>;

// A new series: a row and a link for every occurrence up to the horizon, and a deleted link
// for each of the rule's EXDATEs. `series.key` is used when set. With `firstRow`, an appointment
// that exists already becomes the occurrence on its date instead of a new row.
SeriesChange planCreate(
    Series series, const QDate &today, const std::optional<Appointment> &firstRow, const KeyMaker &newKey);

// "Kun denne": the occurrence takes the values and becomes an exception, or a regular one
// again when the values are what the series makes.
SeriesChange planChangeOne(const SeriesState &state, const QDateTime &recurrenceId, const Appointment &values,
    const KeyMaker &newKey);

// Deletes one occurrence: its row goes, its link stays as the deleted exception (EXDATE).
SeriesChange planDeleteOne(const SeriesState &state, const QDateTime &recurrenceId);

// From `from` on, the series is the new one (`values`: rule, DTSTART, length, resource and texts;
// its key is ignored): "Denne og fremtidige" from an occurrence, "Alle" from the start of today.
// The new rule counts from its DTSTART, the series' first start as changed: a series of 10 split
// at its fourth occurrence goes on with 7. The new series itself starts at its first occurrence
// from `from` on.
// The old series ends before `from`, or gives way to the new one under its key when it had
// nothing before. Occurrences from `from` on follow the new series by date: a regular one
// takes the new values in its own row, an exception stays as it is (changed or deleted) on the
// new series' occurrence of its date, and one whose date the new series has no occurrence on
// goes (a changed one stays as a plain appointment). A row that an older copy changed or deleted
// counts as an exception. `edited`, the occurrence the user opened, takes the new values even
// when it was an exception.
SeriesChange planChangeFrom(const SeriesState &state, const QDateTime &from, const Series &values,
    const std::optional<QDateTime> &edited, const QDate &today, const KeyMaker &newKey);

// Deletes every occurrence from `from` on, exceptions too; the series ends before it, or goes
// when nothing is left before.
SeriesChange planDeleteFrom(const SeriesState &state, const QDateTime &from);

// Makes the occurrences of a series that fall before today's horizon and have no link yet.
// `existing`: the RECURRENCE-IDs linked from the series' NEXTDUE on.
SeriesChange planExtend(
    const Series &series, const std::vector<QDateTime> &existing, const QDate &today, const KeyMaker &newKey);
