#pragma once

#include <QString>
#include <functional>

inline const QString databaseFileName = QStringLiteral("DbPlanner.Mdb");

// Where the program finds its database: the configured folder first (an empty folder gives the
// bare file name, found in the working directory), then the program folder. Empty when neither
// holds the file.
QString locateDatabase(const QString &configuredFolder, const QString &programFolder,
    const std::function<bool(const QString &)> &fileExists);

// Whether the database located is not the one in the configured folder although a folder is
// configured (not blank): the folder is missing, or lacks the file, and the program folder's file
// stands in for it.
bool passedOverConfiguredFolder(const QString &configuredFolder, const QString &located);
