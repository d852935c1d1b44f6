/*
 * Copies, checks and renames in that order; any failure removes the partial file and its SQLite
 * journal before throwing.
 */
#include "checkedcopy.h"

#include "backupcheck.h"
#include "platform/errors.h"
#include "sqlitefilecopy.h"

#include <QFile>

void writeCheckedCopy(
    const QString &database, const QString &part, const QString &target, const std::atomic_bool *stop)
{
    const auto giveUp = [&part](const QString &reason) {
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
        throw MirvoError(reason);
    };
    try {
        SqliteFileCopy::copyDatabase(database, part, stop);
    } catch (const MirvoError &e) {
        giveUp(e.message());
    }
    const BackupFindings found = checkSqliteBackup(part);
    if (!found.sound)
        giveUp(found.reason);
    // The rename comes only after the check passes, so the target name never holds an unchecked
    // copy.
    if (!QFile::rename(part, target))
        giveUp(QStringLiteral("cannot rename %1 to %2").arg(part, target));
}
