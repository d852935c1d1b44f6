#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <atomic>

// What one attempt at the day's copy came to.
struct DailyBackupResult
{
    enum class Outcome
    {
        Made, // the day's copy was written, checked and put in place
        AlreadyThere, // another copy of the program made it, or is making it
        Unwritable, // the folder cannot be made or written
        Failed // the copy or its check failed; nothing was put in place
    };
    Outcome outcome = Outcome::Failed;
    QString path; // the day's copy
    QString reason; // why not, for Unwritable and Failed
};
Q_DECLARE_METATYPE(DailyBackupResult)

// Makes the day's copy of the SQLite database `database` in `folder`, unless one is there or
// being made: the day is claimed by creating the copy's temporary file, which only one process
// can. The copy is checked (backupcheck.h) before it takes its name, and then the copies the
// retention rule no longer keeps are removed. Runs in any thread, on connections of its own.
DailyBackupResult makeDailyBackup(const QString &database, const QString &folder, const QDate &today,
    const std::atomic_bool *stop = nullptr);
