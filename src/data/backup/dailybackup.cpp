/*
 * Makes at most one copy per day: it stops early when today's copy exists, claims the day by
 * creating the .part file only if it is not there yet, writes the checked copy into that file and
 * then prunes the folder.
 */
#include "dailybackup.h"

#include "backupfolder.h"
#include "checkedcopy.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>

namespace {

using Outcome = DailyBackupResult::Outcome;

DailyBackupResult result(Outcome outcome, const QString &path, const QString &reason = QString())
{
    return DailyBackupResult { outcome, path, reason };
}

} // namespace

DailyBackupResult makeDailyBackup(
    const QString &database, const QString &folder, const QDate &today, const std::atomic_bool *stop)
{
    const QDir dir(folder);
    const QString target = dir.filePath(BackupFolder::fileName(today));
    if (!QDir().mkpath(folder))
        return result(Outcome::Unwritable, target, QStringLiteral("the folder cannot be made"));
    if (QFile::exists(target))
        return result(Outcome::AlreadyThere, target);

    QFile claim(dir.filePath(BackupFolder::claimName(today)));
    // NewOnly fails when the claim already exists, so two running programs never both write
    // today's copy; an existing claim counts as the copy being made elsewhere.
    if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (claim.exists())
            return result(Outcome::AlreadyThere, target);
        return result(Outcome::Unwritable, target, claim.errorString());
    }
    claim.close();
    // Another copy may have finished between the look and the claim.
    if (QFile::exists(target)) {
        claim.remove();
        return result(Outcome::AlreadyThere, target);
    }
    try {
        writeCheckedCopy(database, claim.fileName(), target, stop);
    } catch (const MirvoError &e) {
        return result(Outcome::Failed, target, e.message());
    }
    // Pruning runs only once a new copy has been made.
    BackupFolder::prune(folder, today);
    return result(Outcome::Made, target);
}
