/*
 * Turns a calendar file into the bookings of one resource in two steps. planImport reads the
 * file's events, keeps one version of each UID and occurrence, and sets each against the import
 * map and the stored rows to choose what becomes of it; it writes nothing. applyImport then writes
 * that plan in one transaction. The map holds, per UID and occurrence, the row's key and a
 * fingerprint of what the last import wrote, which is how a row the user edited is told from one
 * still as imported. applyImport reads each row again before writing it, so a change made after
 * the plan is never overwritten.
 */
#include "calendarimport.h"

#include "calendarfile.h"
#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/sqlerror.h"
#include "data/sqltext.h"
#include "data/sqlvalues.h"
#include "data/transaction.h"
#include "fileevents.h"
#include "icaltime.h"
#include "importmap.h"
#include "platform/errors.h"
#include "platform/guid.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <map>

namespace {

using Kind = PlannedBooking::Kind;

// What a row holds of the fields an import writes, as the database keeps them.
QString fingerprint(const Appointment &a)
{
    // Times go through toSqlDateTime and texts through toSqlText, so that a row about to be
    // written hashes the same as that row read back later; only the hashes are compared, never the
    // values.
    const QStringList fields { toSqlDateTime(a.start).toString(), toSqlDateTime(a.end).toString(),
        toSqlText(a.heading).toString(), toSqlText(a.notes).toString(), QString::number(a.colour),
        QString::number(a.resource) };
    return QString::fromLatin1(
        QCryptographicHash::hash(fields.join(QChar(u'\x1f')).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Both planning and applying call this, so neither goes on for a MekKey with no Res row.
void requireResource(QSqlDatabase db, int resource)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 1 FROM Res WHERE MekKey = ?"));
    q.addBindValue(resource);
    execOrThrow(q);
    if (!q.next())
        throw MirvoError(QStringLiteral("there is no resource %1").arg(resource));
}

// One booking per UID and occurrence; of two versions in one file, the later SEQUENCE, and of
// equal ones the later in the file.
std::vector<ImportedBooking> latestVersions(std::vector<ImportedBooking> bookings)
{
    // Maps (uid, occurrence) to the index in `out` of the version kept so far. try_emplace adds
    // only on first sight, so the result keeps the order of first appearance. Example: A with
    // SEQUENCE 1, then A with 1 again: the second replaces it (>=). A with 2, then A with 1: the
    // version with 2 stays.
    std::map<std::pair<QString, QString>, size_t> at;
    std::vector<ImportedBooking> out;
    for (ImportedBooking &b : bookings) {
        const auto [it, added] = at.try_emplace({ b.uid, b.occurrence }, out.size());
        if (added)
            out.push_back(std::move(b));
        else if (b.sequence >= out[it->second].sequence)
            out[it->second] = std::move(b);
    }
    return out;
}

PlannedBooking plan(const ImportedBooking &b, const ImportMap &map, const AppointmentStore &store,
    const ImportOptions &options)
{
    PlannedBooking p;
    p.uid = b.uid;
    p.occurrence = b.occurrence;
    // The map is tried first. With no entry, and only for an event that is not an occurrence, a
    // key carried in the UID is tried; a row found that way gets an entry made from its current
    // fingerprint, so it is taken as what was last written and can only come out Unchanged or
    // Changed, never KeptEdited.
    std::optional<ImportMap::Entry> entry = map.find(b.uid, b.occurrence);
    if (entry) {
        p.stored = store.findByKey(entry->key);
    } else if (b.occurrence.isEmpty()) {
        // A file this program wrote names each booking by its key.
        const QString key = keyFromUid(b.uid);
        if (!key.isEmpty())
            p.stored = store.findByKey(key);
        if (p.stored) {
            entry = ImportMap::Entry { p.stored->key, fingerprint(*p.stored) };
            p.foundByKey = true;
        }
    }
    p.wanted.start = b.start;
    p.wanted.end = b.end;
    p.wanted.heading = b.heading;
    p.wanted.notes = b.notes;
    p.wanted.resource = options.resource;
    // The file's colour, else the stored row's, else the option's.
    p.wanted.colour = b.colour.value_or(p.stored ? p.stored->colour : options.colour);
    if (p.stored)
        p.wanted.key = p.stored->key;
    if (entry)
        p.written = entry->written;

    // Checked in this order. Example: an entry exists and the row is there. If the row already
    // hashes like `wanted`, it is Unchanged. If it still hashes like what the import wrote, it is
    // Changed. If it hashes like neither, the user edited it and it is KeptEdited. An entry whose
    // row is gone is KeptDeleted. Cancelled wins over all of these.
    if (b.cancelled)
        p.kind = Kind::Cancelled;
    else if (!entry)
        p.kind = Kind::Added;
    else if (!p.stored)
        p.kind = Kind::KeptDeleted;
    else if (fingerprint(*p.stored) == fingerprint(p.wanted))
        p.kind = Kind::Unchanged;
    else if (fingerprint(*p.stored) == entry->written)
        p.kind = Kind::Changed;
    else
        p.kind = Kind::KeptEdited;
    return p;
}

void count(ImportCounts &c, Kind kind)
{
    switch (kind) {
    case Kind::Added:
        ++c.added;
        break;
    case Kind::Changed:
        ++c.changed;
        break;
    case Kind::Unchanged:
        ++c.unchanged;
        break;
    case Kind::KeptEdited:
        ++c.keptEdited;
        break;
    case Kind::KeptDeleted:
        ++c.keptDeleted;
        break;
    case Kind::Cancelled:
        ++c.cancelled;
        break;
    }
}

} // namespace

// Reads only the plan, which is what a dry run reports.
ImportCounts ImportPlan::counts() const
{
    ImportCounts c;
    for (const PlannedBooking &b : bookings)
        count(c, b.kind);
    return c;
}

ImportPlan planImport(QSqlDatabase db, const QByteArray &bytes, const ImportOptions &options)
{
    // The file is parsed before the database is touched, so a broken file throws before any query
    // runs.
    const std::vector<ImportedBooking> read
        = latestVersions(fileBookings(CalendarFile::read(bytes), options.dayHours, options.horizon));
    requireResource(db, options.resource);
    ImportMap map(db);
    map.load();
    const AppointmentStore store(db);
    ImportPlan result;
    result.resource = options.resource;
    result.bookings.reserve(read.size());
    for (const ImportedBooking &b : read)
        result.bookings.push_back(plan(b, map, store, options));
    return result;
}

ImportResult applyImport(
    QSqlDatabase db, const ImportPlan &plan, const ChangeContext &context, const GroupGuard &guard)
{
    // Opened before anything is read and committed only at the end: an exception from any step, or
    // from `guard`, leaves nothing written.
    Transaction transaction(db, context);
    requireResource(db, plan.resource);
    ImportMap map(db);
    map.ensureTable();
    AppointmentStore store(db);
    ImportResult result;
    for (const PlannedBooking &b : plan.bookings) {
        Kind kind = b.kind;
        if (kind == Kind::Added) {
            // A new row gets a fresh GUID as its key, and its map entry records its own
            // fingerprint as what was written.
            Appointment row = b.wanted;
            row.key = newGuid();
            store.insert(row);
            map.insert(b.uid, b.occurrence, { row.key, fingerprint(row) });
            result.changes.append({ std::nullopt, row });
            count(result.counts, kind);
            continue;
        }
        // Cancelled, KeptEdited and KeptDeleted write nothing and are counted as planned.
        if (kind != Kind::Changed && kind != Kind::Unchanged) {
            count(result.counts, kind);
            continue;
        }
        // Another workstation may have changed the row since the plan read it: its version stays.
        const std::optional<Appointment> now = store.findByKey(b.stored->key);
        const StoredRow found = compareStored(*b.stored, now);
        if (found != StoredRow::AsRead)
            kind = found == StoredRow::Deleted ? Kind::KeptDeleted : Kind::KeptEdited;
        // A row that was found by its key gets its map entry now, from the row as it is, so the
        // next import finds it through the map.
        if (b.foundByKey && now)
            map.insert(b.uid, b.occurrence, { now->key, fingerprint(*now) });
        // The map's fingerprint follows what was written, so the next import sees this row as
        // still holding the import's values.
        if (kind == Kind::Changed) {
            store.update(now->key, b.wanted);
            map.update(b.uid, b.occurrence, fingerprint(b.wanted));
            result.changes.append({ now, b.wanted });
        } else if (kind == Kind::Unchanged && !b.foundByKey && b.written != fingerprint(*now)) {
            map.update(b.uid, b.occurrence, fingerprint(*now));
        }
        count(result.counts, kind);
    }
    // The guard sees every change before commit; a throw from it undoes the whole import.
    if (guard)
        guard(result.changes);
    transaction.commit();
    return result;
}

ImportCounts importCalendar(QSqlDatabase db, const QByteArray &bytes, const ImportOptions &options)
{
    // A dry run returns the plan's counts; otherwise the plan is applied with the default context
    // and no guard.
    const ImportPlan plan = planImport(db, bytes, options);
    if (options.dryRun)
        return plan.counts();
    return applyImport(db, plan).counts;
}
