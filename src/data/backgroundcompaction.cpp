/*
 * Runs the file compaction on a short-lived low-priority thread and reports back on this object's
 * thread. m_stop lets the destructor end a run early, and m_again folds every start made during a
 * run into one more run.
 */
#include "backgroundcompaction.h"

#include "filecompaction.h"
#include "platform/errors.h"

#include <QThread>
#include <cstdio>
#include <memory>

BackgroundCompaction::BackgroundCompaction(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{ }

BackgroundCompaction::~BackgroundCompaction()
{
    m_stop = true;
    if (m_thread)
        m_thread->wait();
}

void BackgroundCompaction::start()
{
    // A run is going: however many starts arrive now, one more run follows when it ends.
    if (m_thread) {
        m_again = true;
        return;
    }
    m_again = false;
    auto reason = std::make_shared<QString>();
    m_thread = QThread::create([this, reason] {
        try {
            FileCompaction::compact(m_path, &m_stop);
        } catch (const MirvoError &e) {
            *reason = e.message();
        }
    });
    // This handler runs in the object's thread; m_thread is cleared before a restart, so that
    // start() creates the next thread instead of only setting m_again.
    connect(m_thread, &QThread::finished, this, [this, reason] {
        m_thread->deleteLater();
        m_thread = nullptr;
        if (m_again) {
            start();
            return;
        }
        if (!reason->isEmpty())
            std::fprintf(stderr, "mirvo: the database file was not compacted: %s\n", qPrintable(*reason));
        emit finished(*reason);
    });
    m_thread->start(QThread::LowPriority);
}
