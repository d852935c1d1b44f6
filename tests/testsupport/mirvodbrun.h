#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What a run of the database tool gave: its exit code and both outputs. The test target defines
// MIRVO_DB_PATH, the tool's path in the build folder.
struct MirvoDbRun
{
    int code = -1;
    QString out;
    QString err;
};

inline MirvoDbRun mirvoDb(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(MIRVO_DB_PATH), args);
    p.waitForFinished(120000);
    return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError()) };
}
