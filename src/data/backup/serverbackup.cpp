/*
 * Drives pg_dump and pg_restore as child processes to write, check and restore PostgreSQL dumps.
 * run is the one path to either tool: it turns a failed start or a nonzero exit into an error that
 * carries the tool's error output, and otherwise returns the standard output. dump writes under a
 * .part name, checks the result with checkDump and only then renames it into place. restore checks
 * first, hands the whole dump to pg_restore, then sends a NOTIFY on the change-notice channel over
 * a connection of its own.
 */
#include "serverbackup.h"

#include "data/changenotices.h"
#include "data/connection.h"
#include "data/sqlerror.h"
#include "platform/errors.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Runs a client tool to its end; its error output is the reason when it fails.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted())
        throw MirvoError(
            QStringLiteral("%1 cannot be started (is postgresql-client installed?)").arg(program));
    // -1 waits with no time limit; both outputs are read only after the tool has ended.
    tool.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    // A crash counts as a failure even when the exit code reads 0.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw MirvoError(QStringLiteral("%1 failed: %2").arg(program, errors));
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

} // namespace

namespace ServerBackup {

void dump(const QString &conninfo, const QString &target)
{
    // An existing target is refused before anything runs, so a dump never overwrites an earlier
    // file.
    if (QFile::exists(target))
        throw MirvoError(QStringLiteral("%1 exists already; it is left as it is").arg(target));
    const QString part = target + QStringLiteral(".part");
    // A .part file left by an earlier failed run is cleared, so pg_dump does not start on an old
    // file.
    QFile::remove(part);
    try {
        run(QStringLiteral("pg_dump"),
            { QStringLiteral("--format=custom"), QStringLiteral("--file=") + part,
                QStringLiteral("--dbname=") + conninfo });
        const BackupFindings found = checkDump(part);
        if (!found.sound)
            throw MirvoError(found.reason);
    } catch (const MirvoError &) {
        // Any failure, of the tool or of the check, leaves no .part file behind.
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw MirvoError(QStringLiteral("cannot write %1").arg(target));
    }
}

bool hasDumpHeader(const QString &path)
{
    QFile file(path);
    // Compares the file's first five bytes; a file that is shorter or cannot be opened reads as
    // false.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "PGDMP";
}

BackupFindings checkDump(const QString &path)
{
    BackupFindings found;
    if (!hasDumpHeader(path)) {
        found.reason = QStringLiteral("the file is not a dump in pg_dump's custom format");
        return found;
    }
    QString contents;
    try {
        // --list only prints the table of contents, so a dump that pg_restore cannot parse is
        // refused here rather than partway through a restore.
        contents = run(QStringLiteral("pg_restore"), { QStringLiteral("--list"), path });
    } catch (const MirvoError &e) {
        found.reason = QStringLiteral("the dump cannot be read: %1").arg(e.message());
        return found;
    }
    // Each pattern wants TABLE DATA, one word (the schema), then the table name and a space, in
    // any case; e.g. a line with "TABLE DATA public schedules owner" passes for schedules. The
    // first table that is missing ends the check with its name as the reason.
    for (const char *table : { "schedules", "res", "settings", "t_sprog" }) {
        const QRegularExpression entry(QStringLiteral("\\bTABLE DATA \\S+ %1 ").arg(QLatin1String(table)),
            QRegularExpression::CaseInsensitiveOption);
        if (!entry.match(contents).hasMatch()) {
            found.reason = QStringLiteral("the dump holds no planner's table %1").arg(QLatin1String(table));
            return found;
        }
    }
    found.sound = true;
    return found;
}

void restore(const QString &backup, const QString &conninfo)
{
    const BackupFindings found = checkDump(backup);
    if (!found.sound)
        throw MirvoError(QStringLiteral("%1 is refused: %2").arg(backup, found.reason));
    // --clean with --if-exists drops what the dump holds before making it again, and
    // --single-transaction with --exit-on-error undoes all of it on the first error.
    run(QStringLiteral("pg_restore"),
        { QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
            QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), QStringLiteral("--dbname=") + conninfo, backup });
    // The NOTIFY goes out only once pg_restore has succeeded.
    Connection connection;
    connection.connectServer(conninfo);
    QSqlQuery notice(connection.database());
    execOrThrow(notice, QStringLiteral("NOTIFY %1").arg(QLatin1String(ChangeNotices::channel)));
}

} // namespace ServerBackup
