#pragma once

#include <QSqlDatabase>

// The tables of repeating bookings beside Schedules: ScheduleSeries (one row per series: rule,
// first start, length, resource and values), ScheduleOccurrences (which Schedules rows are a
// series' occurrences, by KEYFIELD with their RECURRENCE-ID, and which are exceptions) and
// ScheduleSeriesDay (the day the occurrences were last made up to the horizon, which the first
// copy to start on a day claims).
//
// Added when a copy turns repeating bookings on, not before: a database whose users never
// repeat a booking keeps its four tables. Older copies of the program never read them: to them
// every occurrence is an appointment like any other.
// Adds what is missing, all in one transaction, waiting as every statement does while another
// connection holds the database (DatabaseWait: MirvoError when the wait gives up, WaitCancelled
// when the user does); a database that refuses (no right to change the
// tables) is left as it was, and hasSeriesTables tells.
void ensureSeriesTables(QSqlDatabase db);

bool hasSeriesTables(QSqlDatabase db);

// The series' customer, kind and status: CUSTOMER, SERVICE and STATUS added to ScheduleSeries
// when a copy has both repeating bookings and customers on (the customers' tables must be
// there), so that the occurrences made later carry them as the first ones do. Older copies
// write the series by its other columns and leave these as they are. Refused as
// ensureSeriesTables is; hasSeriesDetails tells.
void ensureSeriesDetails(QSqlDatabase db);

bool hasSeriesDetails(QSqlDatabase db);
