#pragma once

#include <QLatin1StringView>
#include <QSqlDatabase>
#include <QString>

// What the record of changes (changelog.h) notes of a change besides the rows: which user action
// it belongs to and what the user did. The program hands it to every transaction it writes in
// (Transaction), so that the rows of one action share one change id.
struct ChangeContext
{
    // Groups the rows of one user action, which may take several transactions (a conflict asked
    // in between). Empty: each transaction is a change of its own.
    QString changeId;
    // What the user did, one of ChangeCommands; empty when the program does not say.
    QString command;

    // A new change id for `command`.
    static ChangeContext of(QLatin1StringView command);
};

// The commands as recorded, a stable English word each.
namespace ChangeCommands {
inline constexpr QLatin1StringView create { "create" };
inline constexpr QLatin1StringView edit { "edit" };
inline constexpr QLatin1StringView move { "move" };
inline constexpr QLatin1StringView resize { "resize" };
inline constexpr QLatin1StringView remove { "delete" };
inline constexpr QLatin1StringView restore { "restore" };
inline constexpr QLatin1StringView undo { "undo" };
inline constexpr QLatin1StringView redo { "redo" };
inline constexpr QLatin1StringView createResource { "resource-create" };
inline constexpr QLatin1StringView renameResource { "resource-rename" };
// The resource, its appointments and the renumbering of the higher ones: one change.
inline constexpr QLatin1StringView removeResource { "resource-delete" };
inline constexpr QLatin1StringView restoreResource { "resource-restore" };
inline constexpr QLatin1StringView addSystemResource { "resource-system" };
} // namespace ChangeCommands

// Inside a transaction that has just begun: tells the record's triggers who writes (this
// workstation and user) and `context`, for as long as the transaction lasts. On PostgreSQL that
// is a set of transaction-local settings; on SQLite, whose triggers see no temporary table, a
// row of ChangeContext that only this transaction sees (it holds the write lock) and that
// leaveChangeContext deletes before the commit. Returns whether such a row was written: false
// on PostgreSQL, and on a file without the record. Throws MirvoError.
bool enterChangeContext(QSqlDatabase db, const ChangeContext &context);
// The select list that does what enterChangeContext does on PostgreSQL, for a transaction that
// selects something else as it begins: the context then costs no round trip of its own.
QString postgresContextSettings(const QSqlDatabase &db, const ChangeContext &context);
// Before the commit of a transaction whose context row was written. Throws MirvoError.
void leaveChangeContext(QSqlDatabase db);
