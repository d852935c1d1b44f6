#pragma once

#include <QDate>
#include <QLatin1StringView>
#include <QSqlDatabase>
#include <QStringList>

// The record of every change: the table ChangeLog, one row for each row inserted into, updated
// in or deleted from Schedules or Res, written by triggers on those tables inside the writing
// transaction. A change without its record, or a record without its change, cannot exist; and
// changes made by older copies of the program or by other tools (sqlite3, psql) are recorded
// too, with workstation, user and change id unknown (NULL). An update that leaves a row as it was
// is no change and is not recorded; PostgreSQL's TRUNCATE is not recorded.
//
// Columns: id (ascending), TimeLocal (the writer's wall clock) and TimeUtc, both to the
// millisecond; Workstation, UserName, ChangeId and Command from the writer's context
// (changecontext.h); TableName ("Schedules" or "Res"), Operation ("insert", "update",
// "delete"), RowKey (KEYFIELD, or Res's id) and the whole row before and after the change as
// JSON text (RowBefore, RowAfter; NULL where there is none) with the design's column names as
// keys and date-times in the form "yyyy-MM-dd HH:mm:ss".
namespace ChangeLog {

// The statements that make the record on a database that has none: the table and its
// indexes, the context table (SQLite) or the trigger functions (PostgreSQL), and the triggers.
QStringList createStatements(const QSqlDatabase &db);

// The condition that picks the records of changes to the resources (a resource's creation,
// rename, deletion with its appointments and renumbering, restore), which alone the index on
// ChangeId holds: a query by change id names it too.
inline constexpr QLatin1StringView resourceChangeCondition { "Command LIKE 'resource-%'" };

// Whether the table, its indexes and all of its triggers are there, as this version makes them.
bool isPresent(QSqlDatabase db);

// At opening: makes the record where it is missing, all in one transaction or not at all,
// waiting while another connection holds the database. A database that refuses it (a user
// without the right to change the tables) works on without a record until a user who may opens
// it. Throws MirvoError when the catalogue cannot be read or the wait gives up, WaitCancelled
// when the user cancels the wait.
void ensure(QSqlDatabase db);

// Removes the records made before `date` (by the writer's wall clock). Returns how many.
// Throws MirvoError.
int pruneBefore(QSqlDatabase db, const QDate &date);

// A select expression giving each row of `table` ("Schedules" or "Res") as its record holds
// it, to compare the stored rows with what the record says.
QString rowAsRecorded(const QSqlDatabase &db, const QString &table);

} // namespace ChangeLog
