#pragma once

#include <QString>
#include <optional>

// In shared use every workstation works in the database of the configured folder. When start-up
// finds that folder missing (not mounted yet) or without the file, and the program folder's file
// would stand in for it, the user is told, with the folder named, and chooses to quit or to go on
// with the local file, which no other workstation sees. The texts are the built-in ones of the
// language, as no database is open yet. Returns whether to go on.
bool confirmLocalDatabase(const QString &configuredFolder, bool folderExists, const QString &localPath,
    std::optional<int> language);
