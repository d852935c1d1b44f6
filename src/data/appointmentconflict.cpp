/*
 * Writes appointment rows only while the stored row still matches what the caller read. Each
 * attempt opens a transaction, re-reads and locks the row with lockedRow, compares it with
 * compareStored, and writes and commits only on AsRead; otherwise it returns what it found
 * unwritten. save, remove and apply loop over such attempts, asking the user through
 * ConflictQuestion and then retrying against the version just shown. applyAll writes a list of
 * changes in one transaction and lets a GroupGuard see them before the commit;
 * retryLostTransaction wraps every transaction.
 */
#include "appointmentconflict.h"

#include "appointmentstore.h"
#include "bookingdetailsstore.h"
#include "engine.h"
#include "platform/guid.h"
#include "sqlerror.h"
#include "transaction.h"

#include <QSqlQuery>

namespace {

// Date-times compare by their wall-clock date and time, whatever time zone a reader attached to them.
bool sameWallClock(const QDateTime &a, const QDateTime &b)
{
    // Comparing date and time, not the instant, lets 10:00 in one zone match 10:00 in another.
    return a.date() == b.date() && a.time() == b.time();
}

} // namespace

StoredRow compareStored(const Appointment &read, const std::optional<Appointment> &stored)
{
    if (!stored)
        return StoredRow::Deleted;
    // Key, image and caption are not compared. Details count only when both sides carry them.
    const bool same = sameWallClock(read.start, stored->start) && sameWallClock(read.end, stored->end)
        && read.heading == stored->heading && read.notes == stored->notes && read.colour == stored->colour
        && read.resource == stored->resource
        && (!read.details || !stored->details || *read.details == *stored->details);
    return same ? StoredRow::AsRead : StoredRow::Changed;
}

AppointmentConflicts::AppointmentConflicts(QSqlDatabase db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{ }

std::optional<Appointment> AppointmentConflicts::lockedRow(const QString &key, bool withDetails)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // SQLite holds the whole file from BEGIN IMMEDIATE on; PostgreSQL locks the row itself.
    const QString lock = isPostgres(m_db) ? QStringLiteral(" FOR UPDATE") : QString();
    prepareStatement(
        q, QStringLiteral("SELECT %1 FROM Schedules WHERE KEYFIELD = ?%2").arg(appointmentColumns(), lock));
    q.addBindValue(key);
    execOrThrow(q);
    // No row means another copy deleted it; compareStored then reports Deleted.
    if (!q.next())
        return std::nullopt;
    Appointment row = appointmentFromQuery(q);
    // Locked with its appointment: the details are written only together with that row.
    if (withDetails)
        row.details = BookingDetailsStore(m_db).find(key);
    return row;
}

CheckedWrite AppointmentConflicts::writeIfAsRead(const Appointment &read, const std::function<void()> &write)
{
    return retryLostTransaction([&] {
        Transaction transaction(m_db, m_context);
        CheckedWrite result;
        // The details are read and compared only when the caller read them too.
        std::optional<Appointment> stored = lockedRow(read.key, read.details.has_value());
        result.found = compareStored(read, stored);
        // On a mismatch the write is skipped and nothing is committed; the found row goes back for
        // the question.
        if (result.found != StoredRow::AsRead) {
            result.stored = std::move(stored);
            return result;
        }
        write();
        transaction.commit();
        result.written = true;
        return result;
    });
}

CheckedWrite AppointmentConflicts::tryUpdate(const Appointment &read, const Appointment &values)
{
    return writeIfAsRead(read, [&] { AppointmentStore(m_db).update(read.key, values); });
}

CheckedWrite AppointmentConflicts::tryRemove(const Appointment &read)
{
    return writeIfAsRead(read, [&] { AppointmentStore(m_db).remove(read.key); });
}

std::optional<QString> AppointmentConflicts::save(const Appointment &read, const Appointment &values,
    const ConflictQuestion &ask, AppointmentChange *change)
{
    Appointment expected = read;
    for (;;) {
        const CheckedWrite attempt = tryUpdate(expected, values);
        if (attempt.found == StoredRow::AsRead) {
            if (change) {
                Appointment written = values;
                // The change records the key the row is stored under, whatever key the values
                // carry.
                written.key = expected.key;
                *change = { expected, written };
            }
            return expected.key;
        }
        // The user is asked only about Changed or Deleted; Theirs leaves the stored state alone.
        if (ask(attempt.found) == ConflictChoice::Theirs)
            return std::nullopt;
        if (attempt.found == StoredRow::Deleted) {
            Appointment row = values;
            // Keeping one's own version of a deleted row inserts it under a new key, with no
            // further check.
            row.key = newGuid();
            Transaction transaction(m_db, m_context);
            AppointmentStore(m_db).insert(row);
            transaction.commit();
            if (change)
                *change = { std::nullopt, row };
            return row.key;
        }
        // Overwrite the version the user was just told about, and only that one.
        expected = *attempt.stored;
    }
}

std::optional<Appointment> AppointmentConflicts::remove(
    const Appointment &read, const ConflictQuestion &ask, AppointmentChange *change)
{
    Appointment expected = read;
    for (;;) {
        const CheckedWrite attempt = tryRemove(expected);
        // Only AsRead records a change. Deleted returns without asking, since the row is gone
        // either way.
        if (attempt.found == StoredRow::AsRead && change)
            *change = { expected, std::nullopt };
        if (attempt.found != StoredRow::Changed)
            return std::nullopt;
        if (ask(attempt.found) == ConflictChoice::Theirs)
            return attempt.stored;
        expected = *attempt.stored;
    }
}

void AppointmentConflicts::write(const QString &key, bool stored, const std::optional<Appointment> &values)
{
    AppointmentStore store(m_db);
    // No values means a deletion, an existing row is updated, and a missing one is restored from
    // the values.
    if (!values)
        store.remove(key);
    else if (stored)
        store.update(key, *values);
    else
        store.restore(*values);
}

CheckedWrite AppointmentConflicts::tryApply(const AppointmentChange &change)
{
    const QString key = change.key();
    return retryLostTransaction([&] {
        Transaction transaction(m_db, m_context);
        CheckedWrite result;
        const bool withDetails
            = (change.before && change.before->details) || (change.after && change.after->details);
        std::optional<Appointment> stored = lockedRow(key, withDetails);
        // A change already in place (after matches, or a deletion whose row is gone) writes
        // nothing and returns with written left false.
        const bool done = change.after ? compareStored(*change.after, stored) == StoredRow::AsRead : !stored;
        if (done)
            return result;
        if (change.before)
            result.found = compareStored(*change.before, stored);
        else
            result.found = stored ? StoredRow::Changed : StoredRow::AsRead;
        if (result.found != StoredRow::AsRead) {
            result.stored = std::move(stored);
            return result;
        }
        write(key, stored.has_value(), change.after);
        transaction.commit();
        result.written = true;
        return result;
    });
}

bool AppointmentConflicts::apply(
    const AppointmentChange &change, const ConflictQuestion &ask, AppointmentChange *written)
{
    AppointmentChange attempt = change;
    for (;;) {
        const CheckedWrite found = tryApply(attempt);
        if (found.found == StoredRow::AsRead) {
            // An already applied change returns true but fills nothing in.
            if (written && found.written)
                *written = attempt;
            return true;
        }
        if (ask(found.found) == ConflictChoice::Theirs)
            return false;
        // Write over the version the user was just told about, and only that one.
        attempt.before = found.stored;
    }
}

bool AppointmentConflicts::applyAll(
    const QList<AppointmentChange> &changes, QList<AppointmentChange> *written, const GroupGuard &guard)
{
    return retryLostTransaction([&] {
        // Cleared on each retry, so rows from a lost attempt are not reported twice.
        written->clear();
        Transaction transaction(m_db, m_context);
        bool all = true;
        for (const AppointmentChange &change : changes) {
            const bool withDetails
                = (change.before && change.before->details) || (change.after && change.after->details);
            const std::optional<Appointment> stored = lockedRow(change.key(), withDetails);
            const bool done
                = change.after ? compareStored(*change.after, stored) == StoredRow::AsRead : !stored;
            if (done)
                continue;
            const bool asBefore
                = change.before ? compareStored(*change.before, stored) == StoredRow::AsRead : !stored;
            // A change that no longer matches is skipped without asking; the rest are still
            // written and committed, and the result is false.
            if (!asBefore) {
                all = false;
                continue;
            }
            write(change.key(), stored.has_value(), change.after);
            written->append(change);
        }
        if (guard)
            guard(*written);
        transaction.commit();
        return all;
    });
}
