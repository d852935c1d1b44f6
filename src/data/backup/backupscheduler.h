#pragma once

#include "dailybackup.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>

class QThread;

// The day's copy of the SQLite database, made on a thread of its own so that the window never
// waits for it: at start() and again whenever the date has changed since the last attempt (a
// copy of the program left running over midnight). A folder that cannot be written, or a copy
// that fails, is said once on standard error; finished() tells each attempt's result.
class BackupScheduler : public QObject
{
    Q_OBJECT

public:
    BackupScheduler(const QString &database, const QString &folder, std::function<QDateTime()> now,
        QObject *parent = nullptr);
    // A copy being made stops, and its temporary file goes.
    ~BackupScheduler() override;

    void start();
    bool isRunning() const { return m_thread != nullptr; }
    QString folder() const { return m_folder; }

signals:
    void finished(const DailyBackupResult &result);

private:
    void attempt();
    void report(const DailyBackupResult &result);

    QString m_database;
    QString m_folder;
    std::function<QDateTime()> m_now;
    QDate m_lastAttempt;
    QTimer m_dateWatch;
    QThread *m_thread = nullptr;
    std::atomic_bool m_stop = false;
    bool m_told = false;
};
