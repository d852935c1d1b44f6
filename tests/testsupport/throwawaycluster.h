#pragma once

#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

class QProcess;

// A PostgreSQL server of a test's own, made by scripts/test-postgres.sh and removed with this
// object, for tests that stop or restart the server: the suite's shared cluster serves other
// tests at the same time.
class ThrowawayCluster
{
public:
    ThrowawayCluster();
    ~ThrowawayCluster();
    ThrowawayCluster(const ThrowawayCluster &) = delete;
    ThrowawayCluster &operator=(const ThrowawayCluster &) = delete;

    // Why the test cannot have a cluster: no PostgreSQL server is installed. Empty otherwise.
    QString unavailableReason() const { return m_unavailable; }
    // Why the cluster did not start although a server is installed; empty when it runs.
    QString startError() const { return m_startError; }
    // A connection string to its database "postgres".
    QString conninfo() const { return m_conninfo; }

    // The server restarts at once, ending every session: pg_ctl restart -m fast.
    void restart();
    // The server stops (-m fast) until resume().
    void halt();
    void resume();
    // resume() in a process of its own, returning at once; the process ends with the cluster.
    void resumeInBackground();
    // Every session of the cluster but the one asking ends, as pg_terminate_backend ends it.
    void terminateSessions();

    // The ways a server goes away under a running program.
    enum class Fault
    {
        Terminate,
        Restart,
        StopAndStart
    };
    // The fault comes on; a stopped server starts again a moment later, while the program waits.
    void bringOn(Fault fault);
    // A test's data column "fault" with a row for each fault.
    static void addFaultRows();

private:
    bool script(const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_conninfo;
    QString m_unavailable;
    QString m_startError;
    QProcess *m_background = nullptr;
};

Q_DECLARE_METATYPE(ThrowawayCluster::Fault)
