// The delay from a save to the CalDAV server: a booking saved through the one door until the
// publisher reports that the server holds it (its PUT answered), with the program's own timing,
// against Debian's radicale on loopback (the tests' RadicaleServer). Saved in the copy that sends,
// which looks at the queue at once, as the program does after each of its own changes; or in
// another copy on the same database, which the sending copy finds at its next look at the queue
// (every two seconds). Between saves a pause of up to two seconds, so that they fall anywhere
// between two looks. `longest_ms`: the longest delay of the run.
#include "appointments/appointmentchanges.h"
#include "benchserver.h"
#include "data/caldav/calendarpublisher.h"
#include "data/caldav/publishstore.h"
#include "data/connection.h"
#include "data/schema.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/radicaleserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Runs the event loop until `done`, at most `ms`; false when it timed out.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// A new database on the engine: a file in `folder`, or a database on the benchmark's cluster.
// Its connection string or file; empty with `state` told why when there is none.
QString newDatabase(benchmark::State &state, int engine, const QTemporaryDir &folder)
{
    if (engine == 0) {
        const QString path = folder.filePath(QStringLiteral("DbPlanner.Mdb"));
        Connection made;
        made.createSqliteFile(path);
        createDatabase(made.database(), false, QDate(2026, 6, 10));
        return path;
    }
    if (BenchServer::clusterConninfo().isEmpty()) {
        state.SkipWithError("MIRVO_BENCH_PG is not set");
        return QString();
    }
    return BenchServer::emptyDatabase(QStringLiteral("mirvo_bench_publish"));
}

void open(Connection &connection, int engine, const QString &where)
{
    if (engine == 0)
        connection.openSqliteFile(where);
    else
        connection.openServer(where);
}

void BM_PublishDelay(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const bool otherCopy = state.range(1) == 1;
    state.SetLabel(QStringLiteral("%1, saved in %2")
                       .arg(engine == 0 ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                           otherCopy ? QStringLiteral("another copy") : QStringLiteral("the sending copy"))
                       .toStdString());
    RadicaleServer server;
    if (const QString why = server.start(); !why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    QTemporaryDir folder;
    try {
        const QString where = newDatabase(state, engine, folder);
        if (where.isEmpty())
            return;
        Connection sending;
        Connection writing;
        open(sending, engine, where);
        if (otherCopy)
            open(writing, engine, where);
        Connection &saving = otherCopy ? writing : sending;
        PublishStore(sending.database()).ensure();
        CalendarPublisher publisher(sending.database(),
            { server.userFolder(), RadicaleServer::user(), RadicaleServer::password() },
            QTimeZone::systemTimeZoneId());
        AppointmentChanges door(saving.database());
        if (!otherCopy)
            QObject::connect(&door, &AppointmentChanges::changed, &publisher, &CalendarPublisher::nudge);
        QString sent;
        QObject::connect(&publisher, &CalendarPublisher::bookingSent,
            [&](const QString &key, const QByteArray &) { sent = key; });
        publisher.start();

        Appointment booking;
        booking.start = wallClock(QDate(2026, 6, 11), QTime(10, 0));
        booking.end = booking.start.addSecs(3600);
        booking.heading = QStringLiteral("Klip");
        // The first booking makes the calendar on the server; that is not what is measured.
        QString key = door.create(booking);
        if (!waitFor([&] { return sent == key; }, 30000)) {
            state.SkipWithError("the first booking never reached the server");
            return;
        }
        QRandomGenerator pauses(23);
        double longest = 0;
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            key = door.create(booking);
            if (!waitFor([&] { return sent == key; }, 30000)) {
                state.SkipWithError("a booking did not reach the server within 30 s");
                return;
            }
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            state.SetIterationTime(seconds);
            longest = std::max(longest, seconds);
            // The next save comes at a time of its own, as a user's would: saved at once after a
            // sending, it would be found by the look the sender takes when it finishes.
            waitFor([] { return false; }, int(pauses.bounded(CalendarPublisher::Timing().pollMs)));
        }
        state.counters["longest_ms"] = longest * 1000;
    } catch (const MirvoError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

} // namespace

BENCHMARK(BM_PublishDelay)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
