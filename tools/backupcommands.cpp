/*
 * Implements backup, restore and verify, each checking its argument count, choosing the file or
 * the server form, and turning a MirvoError into a message on standard error with exit code 1.
 * Success prints one line and returns 0; wrong arguments also return 1, with the usage text.
 */
#include "backupcommands.h"

#include "data/backup/backupcheck.h"
#include "data/backup/checkedcopy.h"
#include "data/backup/databaserestore.h"
#include "data/backup/serverbackup.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "mirvo-db: %s\n", qPrintable(message));
    return 1;
}

int usage()
{
    // The usage lines are joined to "usage:\n" at compile time, as adjacent string literals.
    return fail(QStringLiteral("usage:\n" BACKUP_USAGE));
}

QString databaseFile(const QString &folder)
{
    // A folder holds its database under this fixed file name.
    return QDir(folder).filePath(QStringLiteral("DbPlanner.Mdb"));
}

void backupFile(const QString &database, const QString &target)
{
    // Both checks happen before anything is written, so an existing backup is never overwritten.
    if (!QFileInfo::exists(database))
        throw MirvoError(QStringLiteral("there is no database %1").arg(database));
    if (QFileInfo::exists(target))
        throw MirvoError(QStringLiteral("%1 exists already; it is left as it is").arg(target));
    QFile part(target + QStringLiteral(".part"));
    // NewOnly makes a leftover .part file stop the backup instead of being written over; the empty
    // file is closed and its name passed on with the target.
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw MirvoError(QStringLiteral("cannot write %1: %2").arg(part.fileName(), part.errorString()));
    part.close();
    writeCheckedCopy(database, part.fileName(), target);
}

} // namespace

int backupCommand(const QStringList &args)
{
    // The server form is exactly "--server CONNINFO TARGET"; the file form is exactly "FOLDER
    // TARGET". Any other count, or three arguments without --server first, is a usage error.
    const bool server = args.size() == 3 && args.first() == QLatin1String("--server");
    if (args.size() != 2 && !server)
        return usage();
    const QString target = args.last();
    try {
        if (server)
            ServerBackup::dump(args.at(1), target);
        else
            backupFile(databaseFile(args.first()), target);
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    std::printf("wrote the backup %s\n", qPrintable(QDir::toNativeSeparators(target)));
    return 0;
}

int restoreCommand(const QStringList &args)
{
    // Here --server comes second: "BACKUP --server CONNINFO".
    const bool server = args.size() == 3 && args.at(1) == QLatin1String("--server");
    if (args.size() != 2 && !server)
        return usage();
    const QString backup = args.first();
    try {
        if (server) {
            ServerBackup::restore(backup, args.last());
        } else {
            // The folder must already exist; only the database file inside it is restored.
            if (!QFileInfo(args.last()).isDir())
                throw MirvoError(QStringLiteral("there is no folder %1").arg(args.last()));
            restoreSqliteDatabase(backup, databaseFile(args.last()));
        }
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    std::printf("restored %s\n", qPrintable(QDir::toNativeSeparators(backup)));
    return 0;
}

int verifyCommand(const QStringList &args)
{
    if (args.size() != 1)
        return usage();
    const QString file = args.first();
    // Only a file with the dump header is checked as a server dump; every other file is checked as
    // a SQLite backup.
    const bool dump = ServerBackup::hasDumpHeader(file);
    const BackupFindings found = dump ? ServerBackup::checkDump(file) : checkSqliteBackup(file);
    if (!found.sound)
        return fail(QStringLiteral("%1 is no usable backup: %2").arg(file, found.reason));
    if (dump)
        std::printf("%s is a sound PostgreSQL backup of a Mirvo database\n", qPrintable(file));
    else
        std::printf("%s is a sound Mirvo backup: integrity check ok, %d resources, %d appointments\n",
            qPrintable(file), found.resources, found.appointments);
    return 0;
}
