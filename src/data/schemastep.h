#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Adding a part of the tables (a table, an index, triggers) to a database that lacks it, when a
// database is opened or an extra is turned on.
namespace SchemaStep {

// Runs `statements` in one transaction, all or none of them, unless `present` says the part is
// there already (another copy may make it at the same moment). While another connection holds
// the database (the day's backup reading the file, another copy's write) it waits as every
// statement does (DatabaseWait) instead of leaving the part out. Returns whether the part is
// there afterwards: false when the database refuses it for another reason (no right to change
// the tables, an extension it lacks), leaving the database as it was.
// Throws MirvoError naming `part` ("The record of changes") when the wait gives up, and
// WaitCancelled when the user cancels it.
bool add(QSqlDatabase db, const QString &part, const QStringList &statements,
    const std::function<bool()> &present);

} // namespace SchemaStep
