/*
 * Builds paths with the platform's separator. withTrailingSeparator adds or strips one ending
 * separator, and the other helpers use it for the system folder, a fallback data folder and
 * program-folder files.
 */
#include "folders.h"

#include <QDir>

QString withTrailingSeparator(const QString &path, int mode)
{
    if (path.isEmpty())
        return path;
    const QChar separator = QDir::separator();
    if (mode == 1)
        return path.endsWith(separator) ? path : path + separator;
    // Only one separator is removed, so a path ending in two keeps one.
    if (mode == 0)
        return path.endsWith(separator) ? path.chopped(1) : path;
    return path;
}

QString windowsFolder()
{
    return withTrailingSeparator(QDir::toNativeSeparators(QDir::rootPath()), 1);
}

QString commonDataFolder(const QString &reportedFolder)
{
    const QString folder = withTrailingSeparator(reportedFolder, 1);
    if (!folder.isEmpty())
        return folder;
    // The drive of the system folder: "C:" on Windows, nothing before the root separator here.
    const QString windows = windowsFolder();
    // A root without a colon, such as "/", yields just the separator.
    const qsizetype colon = windows.indexOf(u':');
    return (colon > 0 ? windows.left(colon + 1) : QString()) + QDir::separator();
}

QString programFilePath(const QString &programFolder, const QString &fileName)
{
    return withTrailingSeparator(programFolder, 1) + fileName;
}
