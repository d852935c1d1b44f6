/*
 * Runs makeDailyBackup on a low-priority thread and reports on this object's thread. A one-minute
 * timer tries again whenever the date differs from the last attempt's. At most one run exists at a
 * time, and the atomic m_stop is how the destructor asks a running copy to end.
 */
#include "backupscheduler.h"

#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// How often the date is compared with that of the last attempt.
constexpr int dateWatchMs = 60 * 1000;

} // namespace

BackupScheduler::BackupScheduler(
    const QString &database, const QString &folder, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_folder(folder)
    , m_now(std::move(now))
{
    m_dateWatch.setInterval(dateWatchMs);
    connect(&m_dateWatch, &QTimer::timeout, this, [this] {
        // While a run is still going, attempt returns without changing m_lastAttempt, so the timer
        // tries again a minute later; after a failed run the same day is not tried again.
        if (m_now().date() != m_lastAttempt)
            attempt();
    });
}

BackupScheduler::~BackupScheduler()
{
    m_stop = true;
    if (m_thread)
        m_thread->wait();
}

void BackupScheduler::start()
{
    attempt();
    m_dateWatch.start();
}

void BackupScheduler::attempt()
{
    if (m_thread)
        return;
    // The date is read once and handed to the thread, so a run that crosses midnight still makes
    // the copy for the day it began.
    m_lastAttempt = m_now().date();
    auto result = std::make_shared<DailyBackupResult>();
    m_thread = QThread::create([this, result, today = m_lastAttempt] {
        *result = makeDailyBackup(m_database, m_folder, today, &m_stop);
    });
    connect(m_thread, &QThread::finished, this, [this, result] {
        m_thread->deleteLater();
        m_thread = nullptr;
        report(*result);
    });
    m_thread->start(QThread::LowPriority);
}

void BackupScheduler::report(const DailyBackupResult &result)
{
    using Outcome = DailyBackupResult::Outcome;
    // m_told is never reset, so only the first failure in the object's life reaches standard
    // error; every result is still emitted.
    if ((result.outcome == Outcome::Unwritable || result.outcome == Outcome::Failed) && !m_told) {
        m_told = true;
        std::fprintf(stderr, "mirvo: the backup %s was not made: %s\n", qPrintable(result.path),
            qPrintable(result.reason));
    }
    emit finished(result);
}
