/*
 * Resolves the database file path from the configured folder or the program folder, and tells when
 * the configured folder was passed over.
 */
#include "databaselocation.h"

#include "settings/folders.h"

namespace {

QString configuredPath(const QString &configuredFolder)
{
    return withTrailingSeparator(configuredFolder, 1) + databaseFileName;
}

} // namespace

QString locateDatabase(const QString &configuredFolder, const QString &programFolder,
    const std::function<bool(const QString &)> &fileExists)
{
    const QString configured = configuredPath(configuredFolder);
    if (fileExists(configured))
        return configured;
    const QString beside = programFilePath(programFolder, databaseFileName);
    if (fileExists(beside))
        return beside;
    return {};
}

bool passedOverConfiguredFolder(const QString &configuredFolder, const QString &located)
{
    // A blank or whitespace-only folder, or no database found at all, never counts as passed over.
    return !configuredFolder.trimmed().isEmpty() && !located.isEmpty()
        && located != configuredPath(configuredFolder);
}
