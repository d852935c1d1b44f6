#pragma once

#include <QString>

// What a look at a backup file found.
struct BackupFindings
{
    bool sound = false;
    QString reason; // why it is no usable backup; empty when sound
    int resources = 0;
    int appointments = 0;
};

// Reads an SQLite backup without changing it: an SQLite database that passes PRAGMA
// integrity_check and holds the planner's tables is sound.
BackupFindings checkSqliteBackup(const QString &path);
