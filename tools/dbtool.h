#pragma once

#include <QString>
#include <QStringList>

// One command of mirvo-db: its name, its usage lines, and what it does with the arguments that
// follow the name. Each command lives in a file of its own; mirvo-db.cpp lists them.
struct DbCommand
{
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

extern const DbCommand createCommand;
extern const DbCommand checkCommand;
extern const DbCommand historyCommand;

// Prints "mirvo-db: " and the message on standard error; returns the exit code 1.
int fail(const QString &message);
// The usage lines of every command.
QString usageText();

// The database file in a folder, as the program finds it there.
QString databaseFileIn(const QString &folder);
