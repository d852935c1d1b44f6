/*
 * Maps between dates and the file names of daily copies and their .part claims, and deletes the
 * files the retention rule drops. dateOf and prune both rely on one pattern matched against the
 * whole name, so files with any other name are never removed.
 */
#include "backupfolder.h"

#include "backupretention.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString prefix = QStringLiteral("DbPlanner-");
const QString suffix = QStringLiteral(".Mdb");
const QString claimSuffix = QStringLiteral(".part");

std::optional<QDate> dateWithSuffix(const QString &fileName, const QString &ending)
{
    static const QRegularExpression pattern(
        QStringLiteral("^DbPlanner-(\\d{4}-\\d{2}-\\d{2})\\.Mdb(\\.part)?$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    // captured(2) is empty when there is no .part ending, so an empty `ending` selects finished
    // copies and claimSuffix selects claims; a name with the other ending gives none.
    if (!match.hasMatch() || match.captured(2) != ending)
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    // The pattern admits impossible days such as month 13, which fromString turns into an invalid
    // date.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

namespace BackupFolder {

QString fileName(const QDate &date)
{
    return prefix + date.toString(Qt::ISODate) + suffix;
}

QString claimName(const QDate &date)
{
    return fileName(date) + claimSuffix;
}

std::optional<QDate> dateOf(const QString &fileName)
{
    return dateWithSuffix(fileName, QString());
}

QList<QDate> copiesPresent(const QString &folder)
{
    QList<QDate> dates;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (const std::optional<QDate> date = dateOf(name))
            dates.append(*date);
    }
    return dates;
}

void prune(const QString &folder, const QDate &today)
{
    const QDir dir(folder);
    const QList<QDate> kept = backupsToKeep(copiesPresent(folder), today);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const std::optional<QDate> copy = dateOf(name);
        const std::optional<QDate> claim = dateWithSuffix(name, claimSuffix);
        // A claim from today may belong to a copy still being written, so only claims from earlier
        // days are removed.
        if ((copy && !kept.contains(*copy)) || (claim && *claim < today))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace BackupFolder
