#pragma once

#include "importedbooking.h"

#include <vector>

class CalendarFile;

// What the events of a calendar file become in the planner: a booking per event, all-day events
// one per day over `dayHours` of the day, repeating events one per occurrence up to `horizon`
// (the occurrences' own EXDATEs left out, those changed on their own, RECURRENCE-ID, taken
// from their own event). Times in the machine's wall clock; events of other components
// (VTODO, VJOURNAL ...) are left out.
// Throws CalendarFileError with the line for an event the planner cannot place: no UID or
// DTSTART, a zone the file neither names nor defines, an end before the start, a rule that
// libical cannot read or that gives more than `maximumOccurrences` occurrences.
std::vector<ImportedBooking> fileBookings(const CalendarFile &file, const DayHours &dayHours,
    const QDateTime &horizon, int maximumOccurrences = 100000);
