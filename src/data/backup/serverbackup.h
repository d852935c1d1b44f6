#pragma once

#include "backupcheck.h"

#include <QString>

// Backups of a PostgreSQL database through the server's own client tools, pg_dump and
// pg_restore (from the postgresql-client package), found on the PATH.
namespace ServerBackup {

// Writes the database that `conninfo` reaches into `target` in pg_dump's custom format: first
// under a temporary name, which takes the target's name once pg_restore can read it. Throws
// MirvoError with the tool's reason.
void dump(const QString &conninfo, const QString &target);

// True when the file starts as pg_dump's custom format does.
bool hasDumpHeader(const QString &path);

// Reads a dump's table of contents: one pg_restore can read that holds the planner's tables is
// sound. Counts are not told without restoring, so they stay 0.
BackupFindings checkDump(const QString &path);

// Restores a sound dump into the database `conninfo` reaches, empty or in use, as one
// transaction that first drops what the dump holds; then tells running copies to read again
// (the change notice's channel). A dump that is not sound is refused with the reason and the
// database is left as it was. Throws MirvoError with the reason.
void restore(const QString &backup, const QString &conninfo);

} // namespace ServerBackup
