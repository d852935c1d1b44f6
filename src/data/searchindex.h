#pragma once

#include <QSqlDatabase>

// The indexes behind the appointment search: rows in date order (SchedulesStart), and an index
// that finds a substring of a heading or a text. On SQLite that is the FTS5 trigram table
// ScheduleSearch over Schedules' SUBJECT and NOTES, kept in step by triggers, so rows written by
// older copies of the program or by hand are indexed too; on PostgreSQL the trigram indexes of
// pg_trgm on both columns, which the server keeps in step itself.
//
// Added when the search is turned on, not before: a database whose users never search keeps
// its size and its plain table. Once there, it serves every copy that searches.
// Adds whatever is missing, waiting while another connection holds the database; a step the
// database refuses (no FTS5 in this SQLite, pg_trgm not installed or not allowed) is left out,
// and the search then reads the rows in order instead. Throws MirvoError when the catalogue
// cannot be read or a wait gives up, WaitCancelled when the user cancels one.
void ensureSearchIndex(QSqlDatabase db);

// Whether SQLite's substring index is there; on PostgreSQL whether pg_trgm's indexes are.
bool hasSearchIndex(QSqlDatabase db);
