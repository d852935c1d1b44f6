#pragma once

#include <QString>
#include <atomic>

// Copies the SQLite database `database` into `part`, an existing empty file, checks the copy
// (checkSqliteBackup) and renames it to `target`. On any failure `part` is removed and target
// left alone. Throws MirvoError with the reason.
void writeCheckedCopy(const QString &database, const QString &part, const QString &target,
    const std::atomic_bool *stop = nullptr);
