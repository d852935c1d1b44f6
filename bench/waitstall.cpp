// How long the event loop stalls while a save waits for another workstation: another thread
// holds the SQLite file (BEGIN EXCLUSIVE) for two seconds while this one saves an appointment;
// a 10 ms timer records when the event loop ran (StallMeter, shared with the tests).
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/schema.h"
#include "testsupport/stallmeter.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int holdMs = 2000;

class HoldingThread : public QThread
{
public:
    explicit HoldingThread(const QString &path)
        : m_path(path)
    { }
    QSemaphore held;

protected:
    void run() override
    {
        Connection connection;
        connection.openSqliteFile(m_path);
        QSqlQuery q(connection.database());
        q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        held.release();
        QThread::msleep(holdMs);
        q.exec(QStringLiteral("ROLLBACK"));
    }

private:
    QString m_path;
};

void BM_SaveWhileHeldStall(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DbPlanner.Mdb"));
    {
        Connection create;
        create.createSqliteFile(path);
        createDatabase(create.database(), false, QDate(2024, 1, 15));
    }
    Connection connection;
    connection.openSqliteFile(path);
    AppointmentStore store(connection.database());
    qint64 longest = 0;
    qint64 held = 0;
    qint64 waited = 0;
    int minute = 0;
    for (auto _ : state) {
        HoldingThread other(path);
        other.start();
        other.held.acquire();

        QElapsedTimer clock;
        clock.start();
        StallMeter stalls;
        Appointment a;
        a.heading = QStringLiteral("Hansen");
        a.start = QDateTime(QDate(2024, 1, 15), QTime(8, minute));
        a.end = QDateTime(QDate(2024, 1, 15), QTime(9, minute++));
        store.save({}, a);
        stalls.finish();
        longest = std::max(longest, stalls.longestMs());
        held = std::max(held, stalls.longestHeldMs());
        waited = std::max(waited, clock.elapsed());
        other.wait();
    }
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["longest_held_ms"] = double(held);
    state.counters["wait_ms"] = double(waited);
}

} // namespace

BENCHMARK(BM_SaveWhileHeldStall)->Iterations(3)->Unit(benchmark::kMillisecond);
