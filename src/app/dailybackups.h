#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class BackupScheduler;
class SettingsWindow;

// Starts the day's backup of the SQLite file at `databasePath` into the folder the settings file
// in `programFolder` names (nothing for a server, or with backups turned off). The settings
// window's line says when the folder cannot be written, and is cleared once a backup is made.
std::unique_ptr<BackupScheduler> startDailyBackups(const QString &databasePath, const QString &programFolder,
    std::function<QDateTime()> now, SettingsWindow *settingsWindow);
