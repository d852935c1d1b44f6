#include "databaserestore.h"

#include "backupcheck.h"
#include "platform/errors.h"
#include "sqlitefilecopy.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void replaceFile(const QString &backup, const QString &live)
{
    const QString part = live + QStringLiteral(".restoring");
    QFile::remove(part);
    if (!QFile::copy(backup, part))
        throw MirvoError(QStringLiteral("cannot write %1").arg(part));
    // rename() replaces the target in one step, where QFile::rename would refuse.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(live).constData()) != 0) {
        QFile::remove(part);
        throw MirvoError(QStringLiteral("cannot replace %1").arg(live));
    }
}

} // namespace

void restoreSqliteDatabase(const QString &backup, const QString &live)
{
    const BackupFindings found = checkSqliteBackup(backup);
    if (!found.sound)
        throw MirvoError(QStringLiteral("%1 is refused: %2").arg(backup, found.reason));
    if (!QFileInfo::exists(live) || !SqliteFileCopy::hasSqliteHeader(live)) {
        replaceFile(backup, live);
        return;
    }
    try {
        SqliteFileCopy::copyIntoLiveDatabase(backup, live);
    } catch (const MirvoError &) {
        // A file damaged past what SQLite can write into gives way to the copy; a sound one that
        // is only locked stays as it is.
        if (checkSqliteBackup(live).sound)
            throw;
        replaceFile(backup, live);
    }
}
