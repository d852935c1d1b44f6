#pragma once

#include <QStringList>

// mirvo-db backup, restore and verify: a copy of a database file or server database, put back
// in place of the live one, and a look at a backup file. Each takes the arguments after its
// command name and returns the exit code.
int backupCommand(const QStringList &args);
int restoreCommand(const QStringList &args);
int verifyCommand(const QStringList &args);

#define BACKUP_USAGE                                                                                         \
    "       mirvo-db backup FOLDER|--server CONNINFO TARGET\n"                                               \
    "       mirvo-db restore BACKUP FOLDER|--server CONNINFO\n"                                              \
    "       mirvo-db verify FILE\n"
