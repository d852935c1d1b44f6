// mirvo-stress: several processes save, edit and delete appointments on one database at once,
// through the program's own data layer; afterwards every reported save is checked. Besides
// their own rows the processes edit and delete a few shared rows, each from a copy it read some
// operations before, as a user would from the dialog: every such write is either applied or
// reported as a conflict, and the check proves that no applied write was lost.
//
//   mirvo-stress [--processes N] [--operations M] [--shared-writes checked|unchecked]
//                [--sqlite FOLDER] [--server CONNINFO] [--logs FOLDER]
//
// With --sqlite a new DbPlanner.Mdb (sample data) is made in FOLDER; with --server the tables
// are made in that empty PostgreSQL database. Given both, both run at the same time.
// Exit code 0 only when nothing was lost, doubled or changed unasked and no process failed.
// --logs keeps the workers' logs (ENGINE-N.log, a line per reported operation) in FOLDER.
// --shared-writes unchecked writes the shared rows as a copy without the check does (by key,
// over whatever is stored), to show that the check finds the writes such saves lose.

#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/changelogreader.h"
#include "data/changereplay.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "data/sqlvalues.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "platform/identity.h"
#include "platform/wallclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Target
{
    QString engine; // "sqlite" or "server"
    QString where; // the file, or the connection string
};

void open(Connection &c, const Target &t)
{
    if (t.engine == QLatin1String("sqlite"))
        c.openSqliteFile(t.where);
    else
        c.openServer(t.where);
}

// One row as the checker compares it, in base64 so that the notes' line breaks fit on a log line.
// Subjects carry quotes, a backslash and non-Latin letters.
QString describe(const Appointment &a)
{
    const QString text = QStringList { toSqlDateTime(a.start).toString(), toSqlDateTime(a.end).toString(),
        a.heading, a.notes, QString::number(a.colour), QString::number(a.resource) }
                             .join(QLatin1Char('|'));
    return QString::fromLatin1(text.toUtf8().toBase64());
}

Appointment values(int worker, int op, const QString &what)
{
    Appointment a;
    a.start = wallClock(QDate(2030, 1, 1), QTime(0, 0)).addSecs(qint64(op) * 60);
    a.end = a.start.addSecs(1800);
    a.heading = QStringLiteral("%1 w%2 #%3 «O'Brien \"\\\" ø 🚗»").arg(what).arg(worker).arg(op);
    a.notes = QStringLiteral("line 1\r\nop %1\r\n").arg(op);
    a.colour = op % 2 ? 15780518 : -16777216;
    a.resource = 100 + worker; // each process its own resource number
    return a;
}

// The resource of the rows every process edits.
constexpr int sharedResource = 99;
constexpr int sharedRows = 2;
const QString deletedMark = QStringLiteral("(deleted)");
// Off only to show that the check below catches the writes an unchecked save loses.
bool checkedSharedWrites = true;

QStringList sharedKeys(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT KEYFIELD FROM Schedules WHERE MEK = ? ORDER BY KEYFIELD"));
    q.addBindValue(sharedResource);
    execOrThrow(q);
    QStringList keys;
    while (q.next())
        keys.append(q.value(0).toString());
    return keys;
}

Appointment sharedValues(int worker, int op)
{
    Appointment a = values(worker, op, QStringLiteral("shared"));
    a.resource = sharedResource;
    return a;
}

// A new shared row; logged as N with its values, the start of its chain of versions, and the
// change it was recorded under.
QString addShared(QSqlDatabase db, Appointment row, const ChangeContext &context)
{
    row.key = newGuid();
    Transaction transaction(db, context);
    AppointmentStore(db).insert(row);
    transaction.commit();
    return QStringLiteral("N\t%1\t%2\t%3").arg(row.key, describe(row), context.changeId);
}

// Writes over (or deletes) the shared row as `read` found it. Logs U (before, after) or X
// (before) when applied; on a conflict C (what was found, the choice) and then what the choice
// led to: another attempt over the version found, K (the other version kept), N (saved again as
// new), or G (already gone, for a deletion). U, X and N end with the change they were recorded
// under.
void writeShared(QSqlDatabase db, const Appointment &read, const Appointment &mine, bool deleting,
    QRandomGenerator &rng, const std::function<void(const QString &)> &record)
{
    const ChangeContext context = ChangeContext::of(deleting ? ChangeCommands::remove : ChangeCommands::edit);
    if (!checkedSharedWrites) {
        // As a copy without the check writes: by key, over whatever is stored.
        Transaction transaction(db, context);
        AppointmentStore store(db);
        if (deleting)
            store.remove(read.key);
        else
            store.update(read.key, mine);
        transaction.commit();
        record(deleting ? QStringLiteral("X\t%1\t%2\t%3").arg(read.key, describe(read), context.changeId)
                        : QStringLiteral("U\t%1\t%2\t%3\t%4")
                              .arg(read.key, describe(read), describe(mine), context.changeId));
        return;
    }
    AppointmentConflicts conflicts(db, context);
    Appointment expected = read;
    for (;;) {
        const CheckedWrite w = deleting ? conflicts.tryRemove(expected) : conflicts.tryUpdate(expected, mine);
        if (w.found == StoredRow::AsRead) {
            record(deleting
                    ? QStringLiteral("X\t%1\t%2\t%3").arg(read.key, describe(expected), context.changeId)
                    : QStringLiteral("U\t%1\t%2\t%3\t%4")
                          .arg(read.key, describe(expected), describe(mine), context.changeId));
            return;
        }
        if (deleting && w.found == StoredRow::Deleted) {
            record(QStringLiteral("G\t%1").arg(read.key));
            return;
        }
        const bool overwrite = rng.bounded(2) == 1;
        record(QStringLiteral("C\t%1\t%2\t%3")
                   .arg(read.key,
                       w.found == StoredRow::Deleted ? QStringLiteral("deleted") : QStringLiteral("changed"),
                       overwrite ? QStringLiteral("mine") : QStringLiteral("theirs")));
        if (!overwrite) {
            record(QStringLiteral("K\t%1").arg(read.key));
            return;
        }
        if (w.found == StoredRow::Deleted) {
            record(addShared(db, mine, context));
            return;
        }
        expected = *w.stored;
    }
}

// The worker: `operations` random saves, edits and deletions of its own rows. Each operation
// the data layer reported as done is written to the log, one line each, flushed at once; a
// write ends its line with the change it was recorded under.
int work(const Target &target, int worker, int operations, const QString &logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 2;
    auto record = [&](const QString &line) { log.write((line + QLatin1Char('\n')).toUtf8()); };
    QRandomGenerator rng(quint32(worker * 7919 + 1));
    QStringList live;
    std::optional<Appointment> pending;
    try {
        Connection c;
        open(c, target);
        AppointmentStore store(c.database());
        for (int op = 0; op < operations; ++op) {
            // Each operation ends with exactly one line that is not a C.
            const quint32 dice = rng.bounded(100);
            if (dice >= 70) {
                // A shared row: read it now, write it at the next shared operation.
                if (!pending) {
                    const QStringList keys = sharedKeys(c.database());
                    if (keys.isEmpty()) {
                        record(addShared(c.database(), sharedValues(worker, op),
                            ChangeContext::of(ChangeCommands::create)));
                        continue;
                    }
                    const QString key = keys.at(int(rng.bounded(quint32(keys.size()))));
                    pending = store.findByKey(key);
                    record(pending ? QStringLiteral("R\t%1").arg(key) : QStringLiteral("G\t%1").arg(key));
                    // The user edits for a moment: the other processes get the file meanwhile.
                    QThread::msleep(rng.bounded(6));
                    continue;
                }
                writeShared(c.database(), *pending, sharedValues(worker, op), dice >= 98, rng, record);
                pending.reset();
            } else if (live.isEmpty() || dice < 55) {
                const Appointment a = values(worker, op, QStringLiteral("new"));
                const ChangeContext context = ChangeContext::of(ChangeCommands::create);
                Transaction transaction(c.database(), context);
                const QString key = store.save(std::nullopt, a);
                transaction.commit();
                live.append(key);
                record(QStringLiteral("S\t%1\t%2\t%3").arg(key, describe(a), context.changeId));
            } else if (dice < 72) {
                const QString key = live.at(int(rng.bounded(quint32(live.size()))));
                const Appointment a = values(worker, op, QStringLiteral("edit"));
                const ChangeContext context = ChangeContext::of(ChangeCommands::edit);
                Transaction transaction(c.database(), context);
                store.save(key, a);
                transaction.commit();
                record(QStringLiteral("S\t%1\t%2\t%3").arg(key, describe(a), context.changeId));
            } else {
                const QString key = live.takeAt(int(rng.bounded(quint32(live.size()))));
                const ChangeContext context = ChangeContext::of(ChangeCommands::remove);
                Transaction transaction(c.database(), context);
                store.remove(key);
                transaction.commit();
                record(QStringLiteral("D\t%1\t%2").arg(key, context.changeId));
            }
        }
    } catch (const MirvoError &e) {
        record(QStringLiteral("F\t%1").arg(e.message().simplified()));
        return 1;
    }
    return 0;
}

QMap<QString, QString> allRows(const Target &target)
{
    Connection c;
    open(c, target);
    QSqlQuery q(c.database());
    execOrThrow(q, QStringLiteral("SELECT %1 FROM Schedules").arg(appointmentColumns()));
    QMap<QString, QString> rows;
    while (q.next()) {
        const Appointment a = appointmentFromQuery(q);
        if (rows.contains(a.key))
            rows.insert(a.key, QStringLiteral("(twice)"));
        else
            rows.insert(a.key, describe(a));
    }
    return rows;
}

// What a reported write must have left in the record of changes: its one record, of this
// operation ("insert" or "update" for an empty one: a save decides) on this key, with these rows
// before and after where given. An unchecked write may have met no row, and what it wrote over
// is not known: it needs no record, and its row before is not compared.
struct ReportedWrite
{
    QString operation;
    QString key;
    QString before;
    QString after;
    bool checked = true;
};

struct Run
{
    Target target;
    QMap<QString, QString> before;
    qint64 setupRecords = 0; // the last record of the setting up; the workers' come after it
    QStringList sharedKeys;
    QList<QProcess *> workers;
    QStringList logs;
};

bool recordFits(const ChangeRecord &r, const ReportedWrite &w)
{
    const bool operation = w.operation.isEmpty()
        ? r.operation == QLatin1String("insert") || r.operation == QLatin1String("update")
        : r.operation == w.operation;
    const auto same = [](const std::optional<Appointment> &row, const QString &described) {
        return described.isEmpty() || (row && describe(*row) == described);
    };
    return operation && r.rowKey == w.key && same(r.appointmentAfter(), w.after)
        && (!w.checked || same(r.appointmentBefore(), w.before)) && r.workstation == workstationName()
        && r.user == loginName();
}

// Every reported write has exactly its record, no record is of a write nobody reported, and
// replaying the whole record from an empty database gives the rows stored.
void checkRecords(const Run &run, const QMap<QString, ReportedWrite> &reported,
    const std::function<void(const QString &)> &problem)
{
    Connection c;
    open(c, run.target);
    const QList<ChangeRecord> all = ChangeLogReader::all(c.database());
    QMap<QString, QList<ChangeRecord>> byChange;
    int unreported = 0;
    for (const ChangeRecord &r : all) {
        if (r.id <= run.setupRecords)
            continue;
        if (reported.contains(r.changeId))
            byChange[r.changeId].append(r);
        else
            ++unreported;
    }
    int missing = 0, differing = 0, recorded = 0;
    for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
        const QList<ChangeRecord> &found = byChange.value(it.key());
        if (found.isEmpty() && !it.value().checked)
            continue;
        if (found.isEmpty())
            ++missing;
        else if (found.size() != 1 || !recordFits(found.first(), it.value()))
            ++differing;
        else
            ++recorded;
    }
    const Replay replay = replayRecords(all);
    const bool replayed = replay.misfits.isEmpty() && replay.rows == storedRows(c.database());
    if (missing || differing || unreported)
        problem(
            QStringLiteral("%1 reported writes without a record, %2 with other or more records, %3 records "
                           "nobody reported")
                .arg(missing)
                .arg(differing)
                .arg(unreported));
    for (const QString &misfit : replay.misfits)
        problem(misfit);
    if (!replayed)
        problem(QStringLiteral("replaying the record does not give the stored rows"));
    std::printf("%s: %lld writes reported, %d with exactly their record; %s; replaying the %lld records "
                "from an empty database %s\n",
        qPrintable(run.target.engine), qlonglong(reported.size()), recorded,
        missing || differing || unreported ? "RECORD PROBLEMS" : "each reported write has exactly its record",
        qlonglong(all.size()), replayed ? "gives the stored rows" : "DOES NOT give the stored rows");
}

// Compares the database with the rows before and every operation the workers reported.
bool check(const Run &run, int operations)
{
    bool ok = true;
    int shown = 0;
    auto problem = [&](const QString &text) {
        if (++shown <= 20)
            std::fprintf(stderr, "  %s: %s\n", qPrintable(run.target.engine), qPrintable(text));
        ok = false;
    };
    QMap<QString, QString> expected = run.before;
    // Shared rows: where each chain of versions starts, and every applied write as the version
    // it replaced and the one it wrote.
    QMap<QString, QString> firstVersion;
    QMap<QString, QMultiMap<QString, QString>> writes;
    for (auto it = run.before.cbegin(); it != run.before.cend(); ++it) {
        if (run.sharedKeys.contains(it.key())) {
            firstVersion.insert(it.key(), it.value());
            expected.remove(it.key());
        }
    }
    int applied = 0, conflicts = 0, overwritten = 0, left = 0;
    int reported = 0;
    // Every reported write by the change it was recorded under.
    QMap<QString, ReportedWrite> records;
    int failures = 0;
    for (int i = 0; i < run.logs.size(); ++i) {
        QFile f(run.logs.at(i));
        if (!f.open(QIODevice::ReadOnly))
            problem(QStringLiteral("no log from process %1").arg(i));
        int lines = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).chopped(1);
            const QString key = line.section(QLatin1Char('\t'), 1, 1);
            const QChar kind = line.at(0);
            const QString change = line.section(QLatin1Char('\t'), -1);
            if (kind == QLatin1Char('S')) {
                expected.insert(key, line.section(QLatin1Char('\t'), 2, 2));
                records.insert(change, { QString(), key, QString(), line.section(QLatin1Char('\t'), 2, 2) });
            } else if (kind == QLatin1Char('D')) {
                expected.remove(key);
                records.insert(change, { QStringLiteral("delete"), key, QString(), QString() });
            } else if (kind == QLatin1Char('N')) {
                firstVersion.insert(key, line.section(QLatin1Char('\t'), 2, 2));
                records.insert(change,
                    { QStringLiteral("insert"), key, QString(), line.section(QLatin1Char('\t'), 2, 2) });
            } else if (kind == QLatin1Char('U') || kind == QLatin1Char('X')) {
                ++applied;
                const bool update = kind == QLatin1Char('U');
                writes[key].insert(line.section(QLatin1Char('\t'), 2, 2),
                    update ? line.section(QLatin1Char('\t'), 3, 3) : deletedMark);
                records.insert(change,
                    { update ? QStringLiteral("update") : QStringLiteral("delete"), key,
                        line.section(QLatin1Char('\t'), 2, 2),
                        update ? line.section(QLatin1Char('\t'), 3, 3) : QString(), checkedSharedWrites });
            } else if (kind == QLatin1Char('C')) {
                ++conflicts;
                ++(line.section(QLatin1Char('\t'), 3) == QLatin1String("mine") ? overwritten : left);
                continue; // what the answer led to follows on its own line
            } else if (kind == QLatin1Char('R') || kind == QLatin1Char('G') || kind == QLatin1Char('K')) {
            } else {
                ++failures;
                problem(QStringLiteral("process %1 failed: %2").arg(i).arg(line.mid(2)));
                continue;
            }
            ++lines;
        }
        reported += lines;
        if (run.workers.at(i)->exitCode() != 0 || run.workers.at(i)->exitStatus() != QProcess::NormalExit)
            problem(QStringLiteral("process %1 ended with %2").arg(i).arg(run.workers.at(i)->exitCode()));
        if (lines != operations)
            problem(
                QStringLiteral("process %1 reported %2 of %3 operations").arg(i).arg(lines).arg(operations));
    }
    const QMap<QString, QString> after = allRows(run.target);
    // Each shared row's applied writes must form one chain from its first version to what is
    // stored: a write lost silently would leave a version that no later write replaced and that
    // is not stored, or two writes replacing the same version.
    int brokenChains = 0;
    for (auto it = firstVersion.cbegin(); it != firstVersion.cend(); ++it) {
        const QMultiMap<QString, QString> &chain = writes.value(it.key());
        QString version = it.value();
        int steps = 0;
        while (chain.count(version) == 1 && steps <= chain.size()) {
            version = chain.value(version);
            ++steps;
        }
        const QString stored = after.value(it.key(), deletedMark);
        if (steps != chain.size() || version != stored) {
            ++brokenChains;
            problem(QStringLiteral("shared row %1: %2 of %3 writes chain up to what is stored")
                        .arg(it.key())
                        .arg(steps)
                        .arg(chain.size()));
        }
    }
    int lost = 0, changed = 0, extra = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!after.contains(it.key()))
            ++lost;
        else if (after.value(it.key()) != it.value())
            ++changed;
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!expected.contains(it.key()) && !firstVersion.contains(it.key()))
            ++extra;
    }
    if (lost || changed || extra)
        problem(QStringLiteral("%1 reported rows missing, %2 differing or doubled, %3 rows nobody reported")
                    .arg(lost)
                    .arg(changed)
                    .arg(extra));
    std::printf("%s: %d processes, %d operations reported, %lld rows expected and found: %s\n",
        qPrintable(run.target.engine), int(run.workers.size()), reported, qlonglong(expected.size()),
        ok ? "nothing lost" : "PROBLEMS");
    std::printf("%s: %lld shared rows, %d with a write lost; %d writes applied, %d conflicts reported (%d "
                "overwritten after the question, %d left to the other version)\n",
        qPrintable(run.target.engine), qlonglong(firstVersion.size()), brokenChains, applied, conflicts,
        overwritten, left);
    checkRecords(run, records, problem);
    return ok && failures == 0;
}

int stress(const QStringList &args)
{
    int processes = 2;
    int operations = 1000;
    QList<Target> targets;
    QString logFolder;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString &option = args.at(i);
        const QString &value = args.at(i + 1);
        if (option == QLatin1String("--processes"))
            processes = value.toInt();
        else if (option == QLatin1String("--operations"))
            operations = value.toInt();
        else if (option == QLatin1String("--shared-writes"))
            checkedSharedWrites = value != QLatin1String("unchecked");
        else if (option == QLatin1String("--sqlite"))
            targets.append(
                { QStringLiteral("sqlite"), QDir(value).filePath(QStringLiteral("DbPlanner.Mdb")) });
        else if (option == QLatin1String("--server"))
            targets.append({ QStringLiteral("server"), value });
        else if (option == QLatin1String("--logs"))
            logFolder = value;
        else
            targets.clear(), i = args.size();
    }
    if (targets.isEmpty() || processes < 1 || operations < 1 || args.size() % 2) {
        std::fprintf(stderr,
            "usage: mirvo-stress [--processes N] [--operations M] [--shared-writes checked|unchecked] "
            "[--sqlite FOLDER] [--server CONNINFO] [--logs FOLDER]\n");
        return 2;
    }
    QTemporaryDir temporaryLogs;
    if (!logFolder.isEmpty())
        QDir().mkpath(logFolder);
    const QDir logs(logFolder.isEmpty() ? temporaryLogs.path() : logFolder);
    std::vector<std::unique_ptr<Run>> runs;
    try {
        for (const Target &t : targets) {
            Connection c;
            if (t.engine == QLatin1String("sqlite")) {
                QDir().mkpath(QFileInfo(t.where).path());
                if (QFileInfo::exists(t.where))
                    throw MirvoError(QStringLiteral("%1 exists already").arg(t.where));
                c.createSqliteFile(t.where);
            } else {
                c.connectServer(t.where);
                if (hasProgramTables(c.database()))
                    throw MirvoError(QStringLiteral("the server's database is not empty"));
            }
            createDatabase(c.database(), true, QDate(2030, 1, 1));
            for (int i = 0; i < sharedRows; ++i)
                addShared(c.database(), sharedValues(-1, i), ChangeContext::of(ChangeCommands::create));
        }
        for (const Target &t : targets) {
            auto run = std::make_unique<Run>();
            run->target = t;
            run->before = allRows(t);
            Connection c;
            open(c, t);
            run->sharedKeys = sharedKeys(c.database());
            QSqlQuery last(c.database());
            execOrThrow(last, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ChangeLog"));
            run->setupRecords = last.next() ? last.value(0).toLongLong() : 0;
            runs.push_back(std::move(run));
        }
    } catch (const MirvoError &e) {
        std::fprintf(stderr, "mirvo-stress: %s\n", qPrintable(e.message()));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    for (auto &run : runs) {
        for (int w = 0; w < processes; ++w) {
            const QString log = logs.filePath(QStringLiteral("%1-%2.log").arg(run->target.engine).arg(w));
            auto *p = new QProcess;
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--worker"), run->target.engine, run->target.where, QString::number(w),
                    QString::number(operations), log,
                    checkedSharedWrites ? QStringLiteral("checked") : QStringLiteral("unchecked") });
            run->workers.append(p);
            run->logs.append(log);
        }
    }
    for (auto &run : runs) {
        for (QProcess *p : run->workers)
            p->waitForFinished(-1);
    }
    const double seconds = clock.elapsed() / 1000.0;
    bool ok = true;
    for (auto &run : runs) {
        try {
            ok = check(*run, operations) && ok;
        } catch (const MirvoError &e) {
            std::fprintf(stderr, "mirvo-stress: %s\n", qPrintable(e.message()));
            ok = false;
        }
        qDeleteAll(run->workers);
    }
    std::printf("%d processes x %d operations per engine, %zu engine(s) at once, %.1f s\n", processes,
        operations, runs.size(), seconds);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 6 && args.first() == QLatin1String("--worker")) {
        checkedSharedWrites = args.value(6) != QLatin1String("unchecked");
        return work({ args.at(1), args.at(2) }, args.at(3).toInt(), args.at(4).toInt(), args.at(5));
    }
    return stress(args);
}
