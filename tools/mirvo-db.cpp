// mirvo-db: makes a new Mirvo database, checks that a file is one, and looks after the record
// of changes. Each command is in a file of its own (dbcreate.cpp, dbcheck.cpp, dbhistory.cpp);
// `mirvo-db` without arguments lists their usage.

#include "dbtool.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

const DbCommand *const commands[] = { &createCommand, &checkCommand, &historyCommand };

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
