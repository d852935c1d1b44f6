#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// On PostgreSQL every committed change to Schedules or Res sends a notice on one channel, so
// that other workstations can show it at once. Triggers send it, inside the writing
// transaction, whichever copy of the program (or other client) wrote.
namespace ChangeNotices {

inline constexpr char channel[] = "mirvo_change";

// Creates the trigger function and the two triggers when one is missing, waiting while another
// connection holds the tables; nothing on SQLite. A database that refuses them (a login without
// the right) is left as it is: the program works without, only other copies' changes then show
// at the next re-read. Throws MirvoError when the catalogue cannot be read or the wait gives up,
// WaitCancelled when the user cancels it.
void ensure(QSqlDatabase db);

// The statements that make a table added later send the same notice: the trigger function and
// the table's trigger, each made anew. Run them inside the transaction that adds the table.
QStringList watchStatements(const QString &table);

} // namespace ChangeNotices
