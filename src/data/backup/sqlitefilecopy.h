#pragma once

#include <QString>
#include <atomic>

// Copies of an SQLite database through SQLite's online backup API, with connections of their
// own, so that they run in any thread while other programs go on using the database.
namespace SqliteFileCopy {

// Writes a consistent copy of the database at `source` into the existing file `target` (an
// empty file or a database it replaces). The copy goes a few hundred pages at a time, letting
// writers in between; each write by another connection starts it again, and after a few such
// starts the rest goes in one step, which holds writers off until it is done. `stop` set ends
// the copy early. Throws MirvoError with the reason.
void copyDatabase(const QString &source, const QString &target, const std::atomic_bool *stop = nullptr);

// Puts the database at `backup` in place of the database at `live` as one write transaction on
// `live`: connections that have it open see another connection's change (PRAGMA data_version)
// and read again. Throws MirvoError with the reason, and then `live` is unchanged.
void copyIntoLiveDatabase(const QString &backup, const QString &live);

// True when the file starts as an SQLite database does.
bool hasSqliteHeader(const QString &path);

} // namespace SqliteFileCopy
