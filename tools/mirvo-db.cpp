// mirvo-db: makes a new Mirvo database, checks that a file is one, looks after the record of
// changes, makes and restores backups, and writes and reads iCalendar files. Each command is in a
// file of its own (dbcreate.cpp, dbcheck.cpp, dbhistory.cpp, calendarcommands.cpp,
// backupcommands.cpp); `mirvo-db` without arguments lists their usage.

#include "backupcommands.h"
#include "calendarcommands.h"
#include "dbtool.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// The two iCalendar commands share one usage text.
const DbCommand exportIcsCommand { "export-ics", CALENDAR_USAGE, exportIcs };
const DbCommand importIcsCommand { "import-ics", "", importIcs };

// The three backup commands share one usage text.
const DbCommand backupCommandEntry { "backup", BACKUP_USAGE, backupCommand };
const DbCommand restoreCommandEntry { "restore", "", restoreCommand };
const DbCommand verifyCommandEntry { "verify", "", verifyCommand };

const DbCommand *const commands[] = { &createCommand, &checkCommand, &historyCommand, &exportIcsCommand,
    &importIcsCommand, &backupCommandEntry, &restoreCommandEntry, &verifyCommandEntry };

} // namespace

int fail(const QString &message)
{
    std::fprintf(stderr, "mirvo-db: %s\n", qPrintable(message));
    return 1;
}

QString usageText()
{
    QString text;
    for (const DbCommand *command : commands)
        text += QString::fromUtf8(command->usage);
    return text.replace(0, 7, QStringLiteral("usage: ")).trimmed();
}

QString databaseFileIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("DbPlanner.Mdb"));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const DbCommand *command : commands) {
        if (name == QLatin1String(command->name))
            return command->run(args);
    }
    return fail(usageText());
}
