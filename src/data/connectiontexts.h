#pragma once

#include <QString>
#include <functional>

// The interface texts the data layer shows itself when the database goes away: while waiting
// for a server, when a command could not be done, and when the database file is gone. The
// window installs its text lookup; without one (tools, tests of the data layer alone) the
// built-in Danish texts are used.
namespace ConnectionTexts {

// The wait indicator's message while the connection is being reopened.
inline constexpr int Reconnecting = 110;
// A command given up because the database could not be reached.
inline constexpr int NotDone = 111;
// A file, %1 its path, no longer at its place.
inline constexpr int FileGone = 112;
// The live refresh, when the server has been away for a while.
inline constexpr int RefreshAway = 113;
// The grid, over days whose appointments could not be read.
inline constexpr int NotRead = 114;
// A change whose transaction was cut off with the connection; the connection is back.
inline constexpr int Interrupted = 115;

// Installs `lookup` for `owner`; removeLookup forgets it when `owner` installed it.
void setLookup(const void *owner, std::function<QString(int)> lookup);
void removeLookup(const void *owner);

QString text(int number);
QString fileGone(const QString &path);

} // namespace ConnectionTexts
