#pragma once

#include <QSqlDatabase>
#include <functional>

// Stopping a read that nobody wants any longer, where the engine allows. A stopped statement
// fails with the engine's text; the connection stays usable.
namespace StatementStop {

// SQLite: from now on each statement of this connection asks `wanted` every few thousand steps
// of the engine, in the connection's own thread, and stops when it returns true. The function
// must live as long as the setting; nullptr removes it. Does nothing on other engines.
void stopSqliteWhen(QSqlDatabase db, std::function<bool()> *wanted);

// PostgreSQL: a function that asks the server to stop whatever statement this connection runs
// when the request arrives. It may be called from any thread, also after the connection has
// closed, and returns at once: the request is sent from a pool thread. Empty on other engines.
std::function<void()> postgresCanceller(QSqlDatabase db);

} // namespace StatementStop
