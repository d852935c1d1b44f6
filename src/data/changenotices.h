#pragma once

#include <QSqlDatabase>
#include <QString>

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

} // namespace ChangeNotices
