#pragma once

#include <QString>

// Puts a backup in place of the SQLite database file `live`, after checking it
// (checkSqliteBackup); a backup that is no sound planner database is refused with the reason
// and `live` stays as it was. A live file that is still a database takes the backup as one
// write transaction, so copies of the program that have it open see another workstation's
// change and read again; one that is missing or damaged is replaced by a copy of the backup
// renamed over it, which running copies open anew. Throws MirvoError with the reason.
void restoreSqliteDatabase(const QString &backup, const QString &live);
