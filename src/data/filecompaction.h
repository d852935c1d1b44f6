#pragma once

#include <QSqlDatabase>
#include <QString>
#include <atomic>

// Taking erased personal data out of an SQLite file for good: VACUUM rewrites the file without
// its free pages. On a large file that takes long, so an erasure only marks the file as owing a
// compaction, in its own transaction, and the compaction runs afterwards on a connection of its
// own (BackgroundCompaction). A mark outlives a program closed before the compaction ended: the
// next start, or the next erasure, compacts the file then.
namespace FileCompaction {

// Marks the file as owing a compaction, inside the caller's transaction. Throws MirvoError.
void markDue(QSqlDatabase db);

// Whether the file owes one. Throws MirvoError.
bool isDue(QSqlDatabase db);

// Compacts the SQLite file at `path`, when it owes a compaction, on a connection of its own
// (any thread), and clears the marks made before it began; a mark made meanwhile stays.
// `stop` set ends it early, the file as it was and still marked. Throws MirvoError with the
// reason: another connection held the file too long, the file cannot be written, or stopped.
void compact(const QString &path, const std::atomic_bool *stop = nullptr);

} // namespace FileCompaction
