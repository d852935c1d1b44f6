#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The daily copies in a backup folder: DbPlanner-YYYY-MM-DD.Mdb, each written first under the
// same name with ".part" added, which also claims the day for the copy of the program that
// made it.
namespace BackupFolder {

QString fileName(const QDate &date);
QString claimName(const QDate &date);
// The day of a copy's file name; none for any other file.
std::optional<QDate> dateOf(const QString &fileName);
// The days of the copies in the folder.
QList<QDate> copiesPresent(const QString &folder);
// Removes the copies that backupsToKeep no longer keeps, and claims left by earlier days (a
// copy of the program that ended while writing). Other files stay.
void prune(const QString &folder, const QDate &today);

} // namespace BackupFolder
