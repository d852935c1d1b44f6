#pragma once

#include <QDate>
#include <QSqlDatabase>

// Builds a new database: the four tables and their indexes (with the search's, searchindex.h),
// the record of changes (changelog.h), the System resource (id 1, number 0), one opening-hours
// row and the interface texts of the three languages.
// With demo, three named resources and about twenty appointments around `today`.
void createDatabase(QSqlDatabase db, bool demo, const QDate &today);

// True when the database already holds one of the program's tables.
bool hasProgramTables(QSqlDatabase db);

// The condition that picks the rows longer than a day, written alike in their partial index and
// in the statements that use it: an engine takes a partial index only for a statement that
// states its condition.
QString longRowsCondition(const QSqlDatabase &db);

// The ORDER BY expression that puts the rows of Settings or T_Sprog in a lasting order, oldest
// first: their id column (on SQLite the rowid, which a new database's id stands for and an older
// one has too). On PostgreSQL a table that still lacks the id falls back to the physical order.
// Throws MirvoError when the catalogue cannot be read.
QString firstRowOrder(QSqlDatabase db, const QString &table);

// Brings a database made by an earlier version up to date: the partial index of rows longer
// than a day, the record of changes (changelog.h), and on PostgreSQL the id columns that
// order Settings and T_Sprog and the triggers that tell other workstations of changes (ChangeNotices). Each
// step runs only when its part is missing, so a current database costs a look at the catalogue, and
// waits while another connection holds the database; a step the database refuses otherwise is skipped.
// Throws MirvoError when the catalogue cannot be read or a wait gives up, WaitCancelled when the user
// cancels one.
void upgradeDatabase(QSqlDatabase db);
