/*
 * Builds and caches the SQLite benchmark files. get looks up a per-size entry in a process-wide
 * map, checks any file already in the temporary folder by its row count, and calls generate only
 * when the count is wrong or the file cannot be read. generate fills a .part file in one
 * transaction with pseudo-random appointments from a fixed seed, appends longRow, and renames the
 * file into place. lastDay and middleMonday both rest on daysFor, so the dates reported match what
 * generate wrote.
 */
#include "benchdatabase.h"

#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/wallclock.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <map>

namespace {

// A Monday (3 January 2000), so middleMonday's walk back to a Monday never goes before the first
// generated day.
const QDate generatedFrom(2000, 1, 3);

int daysFor(int appointments)
{
    const int perDay = BenchDatabase::resources * BenchDatabase::perResourceAndDay;
    // Rounds up to whole days of 70 rows (5 resources × 14 each): 10,000 appointments need 143
    // days, since 142 days hold only 9,940.
    return (appointments + perDay - 1) / perDay;
}

// A MirvoError here reaches get, which treats it as an unusable file; -1 when the count yields no
// row.
qint64 rowCount(const QString &path)
{
    Connection connection;
    connection.openSqliteFile(path);
    QSqlQuery q(connection.database());
    execOrThrow(q, QStringLiteral("SELECT COUNT(*) FROM Schedules"));
    return q.next() ? q.value(0).toLongLong() : -1;
}

void generate(const QString &path, int appointments)
{
    std::fprintf(stderr, "Generating %s with %d appointments...\n", qPrintable(path), appointments);
    QFile::remove(path);
    // Rows go into the .part file, which is renamed to path only after the commit, so an
    // interrupted run leaves nothing under the final name and the next get generates again.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        Connection connection;
        connection.createSqliteFile(partial);
        QSqlDatabase db = connection.database();
        createDatabase(db, false, generatedFrom);
        ResourceStore resources(db);
        // Adds resources 1 to 4 by fixed key; appointments use resources 0 to 4.
        for (int k = 1; k < BenchDatabase::resources; ++k)
            resources.insertResourceAs(k, QStringLiteral("Ressource %1").arg(k));
        AppointmentStore store(db);
        Transaction transaction(db);
        quint32 seed = 12345;
        // A linear congruential generator with a fixed seed, so every generation writes the same
        // rows; random(n) maps the seed's upper 24 bits to 0 to n-1.
        const auto random = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        static const int colours[] = { 15780518, 65535, 12639424, 16776960, 15793151, 255, 65280, 16711935 };
        int written = 0;
        // Fills day by day and resource by resource, 14 rows each, and stops mid-day at the
        // requested count, so the last day may be partial.
        for (int day = 0; written < appointments; ++day) {
            const QDate date = generatedFrom.addDays(day);
            for (int resource = 0; resource < BenchDatabase::resources && written < appointments;
                 ++resource) {
                for (int i = 0; i < BenchDatabase::perResourceAndDay && written < appointments;
                     ++i, ++written) {
                    // Starts on the quarter hour between 07:00 and 17:45, 15 to 120 minutes long.
                    const int start = 7 * 60 + 15 * random(44);
                    const int length = 15 * (1 + random(8));
                    Appointment a;
                    // Zero-padded to ten digits: row 42 gets {B0000000042}, the same form as the
                    // PostgreSQL generator.
                    a.key = QStringLiteral("{B%1}").arg(written, 10, 10, QLatin1Char('0'));
                    a.start = wallClock(date, QTime(start / 60, start % 60));
                    a.end = a.start.addSecs(qint64(length) * 60);
                    a.heading = QStringLiteral("Opgave %1").arg(written);
                    a.notes
                        = QStringLiteral("Kunde %1\r\nTlf. %2\r\n").arg(random(1000)).arg(random(100000000));
                    a.colour = colours[random(8)];
                    a.resource = resource;
                    store.insert(a);
                }
            }
        }
        // One row longer than a day, from the first generated day to the day after the last:
        // every view shows it as bars, and only the index of such rows finds it quickly.
        store.insert(BenchDatabase::longRow(generatedFrom, daysFor(appointments)));
        // One commit covers every row, the long one included.
        transaction.commit();
    }
    // The block has already destroyed the connection and stores, so the file is closed when it is
    // renamed.
    QFile::rename(partial, path);
}

} // namespace

Appointment BenchDatabase::longRow(const QDate &from, int days)
{
    Appointment row;
    row.key = QStringLiteral("{LONG}");
    row.start = wallClock(from, QTime(8, 0));
    // With days from daysFor, this ends on the day after lastDay, because lastDay is from + days -
    // 1.
    row.end = wallClock(from.addDays(days), QTime(16, 0));
    row.heading = QStringLiteral("Udlejet");
    row.colour = 15780518;
    row.resource = 0;
    return row;
}

QDate BenchDatabase::middleMonday() const
{
    // Halfway through the span, then back to a Monday: for 10,000 rows the span is 142 days, 71
    // days on is a Tuesday, so it steps back one day.
    QDate day = firstDay.addDays(firstDay.daysTo(lastDay) / 2);
    while (day.dayOfWeek() != 1)
        day = day.addDays(-1);
    return day;
}

const BenchDatabase &BenchDatabase::get(int appointments)
{
    // One entry per size for the life of the process; std::map keeps references to its values
    // valid, so returned references survive later insertions.
    static std::map<int, BenchDatabase> made;
    auto it = made.find(appointments);
    if (it != made.end())
        return it->second;
    BenchDatabase bench;
    bench.path = QDir(QDir::tempPath()).filePath(QStringLiteral("mirvo-bench-%1.Mdb").arg(appointments));
    bench.firstDay = generatedFrom;
    bench.lastDay = generatedFrom.addDays(daysFor(appointments) - 1);
    bool usable = false;
    if (QFile::exists(bench.path)) {
        try {
            // The + 1 is the long row; any other count, or a MirvoError while reading, means the
            // file is generated again.
            usable = rowCount(bench.path) == appointments + 1;
        } catch (const MirvoError &) {
            usable = false;
        }
    }
    if (!usable)
        generate(bench.path, appointments);
    // Reached only once the file is usable, so a generation that throws leaves no cache entry.
    return made.emplace(appointments, bench).first->second;
}
