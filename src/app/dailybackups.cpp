#include "dailybackups.h"

#include "admin/settingswindow.h"
#include "data/backup/backupscheduler.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"

// Builds and starts a BackupScheduler for a local database file when the settings name a backup
// folder, and returns it for the caller to keep. Otherwise it returns null. Each finished backup
// updates the settings window's problem line.
std::unique_ptr<BackupScheduler> startDailyBackups(const QString &databasePath, const QString &programFolder,
    std::function<QDateTime()> now, SettingsWindow *settingsWindow)
{
    if (databasePath.isEmpty())
        return nullptr;
    const QString folder = readBackupFolder(IniFile(settingsFilePath(programFolder)), databasePath);
    if (folder.isEmpty())
        return nullptr;
    auto backups = std::make_unique<BackupScheduler>(databasePath, folder, std::move(now));
    QObject::connect(backups.get(), &BackupScheduler::finished, settingsWindow,
        [settingsWindow, folder](const DailyBackupResult &result) {
            // Outcomes other than Unwritable and Made leave the line as it was.
            if (result.outcome == DailyBackupResult::Outcome::Unwritable)
                settingsWindow->setBackupProblem(folder);
            else if (result.outcome == DailyBackupResult::Outcome::Made)
                settingsWindow->setBackupProblem(QString());
        });
    backups->start();
    return backups;
}
