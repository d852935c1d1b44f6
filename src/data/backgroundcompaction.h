#pragma once

#include <QObject>
#include <QString>
#include <atomic>

class QThread;

// Runs FileCompaction::compact on a thread of its own, so that the window never waits for it.
// Asked again while it runs, it compacts once more afterwards, for the marks made meanwhile.
class BackgroundCompaction : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundCompaction(const QString &path, QObject *parent = nullptr);
    // A compaction still running stops; the file keeps its marks for the next start.
    ~BackgroundCompaction() override;

    void start();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    // After the last run asked for: `reason` is empty when it compacted, else why it did not
    // (also said on standard error).
    void finished(const QString &reason);

private:
    QString m_path;
    QThread *m_thread = nullptr;
    std::atomic_bool m_stop = false;
    bool m_again = false;
};
