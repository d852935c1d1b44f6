#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSqlError;

// Waiting for another workstation without freezing the window. A statement that finds the
// database held (SQLite busy, a PostgreSQL lock wait) fails after a few milliseconds instead of
// blocking; it is then tried again from a short event loop, so the window keeps painting. User
// input is held back for the first half second; after that a modal indicator with Cancel shows
// (when the program has installed one), and Cancel throws WaitCancelled.
//
// Waiting for a lost connection to come back goes the same way (untilBack), with the
// indicator saying why.
namespace DatabaseWait {

enum class Reason
{
    HeldByOther,
    ConnectionLost
};

// What the program shows while it waits; it shows while the object lives.
class Indicator
{
public:
    virtual ~Indicator() = default;
    virtual bool cancelled() const = 0;
};

using IndicatorFactory = std::function<std::unique_ptr<Indicator>(Reason)>;

// Installs the indicator of `owner` (the window that provides it); with one installed, a wait
// on the GUI thread lasts until the database is free or the user cancels. Without one (tools,
// other threads) a wait gives up after 30 s with the database's own text.
void setIndicator(const void *owner, IndicatorFactory factory);
// Removes the indicator, when `owner` is the one that installed it.
void removeIndicator(const void *owner);

// How long a wait may last before it fails with the database's text; negative restores the
// rule above. Tests use 0 to meet a held database as an immediate failure.
void setPatience(int milliseconds);

// True while a statement waits: work started by timers (a live re-read) leaves the database
// alone until then.
bool isWaiting();

// True when the error says that another connection holds what the statement needs.
bool isHeldByOther(const QSqlError &error);

// Runs `attempt` until it returns true. It returns false when the database is held by another
// connection and throws on any other failure. `failureText` gives the text of the error thrown
// when patience runs out. Throws WaitCancelled when the user cancels.
void untilFree(const std::function<bool()> &attempt, const std::function<QString()> &failureText);

// Runs `attempt` until it returns true, while a lost connection is being opened again; each
// attempt must return at once. When the user cancels, or patience runs out, it throws
// MirvoError with `failureText`: the command says that it could not be done.
void untilBack(const std::function<bool()> &attempt, const std::function<QString()> &failureText);

} // namespace DatabaseWait
