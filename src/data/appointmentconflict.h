#pragma once

#include "appointment.h"
#include "appointmentchange.h"
#include "changecontext.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// What another workstation did to an appointment row since this copy read it. Older copies of
// the program share the database and write no version marker, so the row itself is compared:
// start, end, heading, notes, colour and resource of the row with the same key, and its details
// (customer, kind, status) when both sides carry them.
enum class StoredRow
{
    AsRead,
    Changed,
    Deleted
};

StoredRow compareStored(const Appointment &read, const std::optional<Appointment> &stored);

// The user's answer when the row changed or went away: keep their own values (overwrite, save
// again as new, delete anyway) or take the other workstation's version.
enum class ConflictChoice
{
    Mine,
    Theirs
};
using ConflictQuestion = std::function<ConflictChoice(StoredRow)>;

// One checked write: what was found, and the stored row when it differed from the one read.
struct CheckedWrite
{
    StoredRow found = StoredRow::AsRead;
    std::optional<Appointment> stored;
    // Whether this call wrote: a row that already holds what is to be written needs no write.
    bool written = false;
};

// Writes to appointment rows only as far as they still hold what this copy read. The check and
// the write run in one transaction that holds the write lock, so no other copy's change can
// slip in between. Every write is recorded with `context` (changecontext.h). Every method throws
// MirvoError with the database's text on failure.
class AppointmentConflicts
{
public:
    explicit AppointmentConflicts(QSqlDatabase db, ChangeContext context = {});

    // Updates the row read.key with `values` when it still holds what `read` holds; otherwise
    // writes nothing and says what it found.
    CheckedWrite tryUpdate(const Appointment &read, const Appointment &values);
    // Deletes the row read.key when it still holds what `read` holds.
    CheckedWrite tryRemove(const Appointment &read);

    // Saves the user's edit of the row `read`. On a conflict it asks: Mine writes over the
    // other version (checked again against the version just found) or, when the row is gone,
    // inserts the values as a new row under a new key; Theirs writes nothing. Returns the key
    // written, or nothing when the other workstation's version stays. `change`, when given,
    // receives what was written: the version overwritten and the row as saved.
    std::optional<QString> save(const Appointment &read, const Appointment &values,
        const ConflictQuestion &ask, AppointmentChange *change = nullptr);

    // Deletes the row `read`. A row already gone is left so, without a question; a changed row is
    // deleted only when the user answers Mine. Returns the stored row that stays, if any.
    // `change`, when given, receives the row deleted; it stays empty when nothing was deleted.
    std::optional<Appointment> remove(
        const Appointment &read, const ConflictQuestion &ask, AppointmentChange *change = nullptr);

    // Turns the row from change.before into change.after (inserting or deleting where one is
    // absent), as far as the row still holds change.before; a row that already holds
    // change.after needs no write. Otherwise writes nothing and says what it found.
    CheckedWrite tryApply(const AppointmentChange &change);
    // The same, and on a conflict asks: Mine writes change.after over whatever is stored now
    // (checked again against that version), Theirs writes nothing. True when the row now holds
    // change.after. `written`, when given, receives what was written: the version overwritten
    // and change.after; it stays empty when nothing was written.
    bool apply(
        const AppointmentChange &change, const ConflictQuestion &ask, AppointmentChange *written = nullptr);

    // Applies several changes in one transaction, each only where its row still holds
    // change.before (or already holds change.after); a row another workstation changed keeps
    // that version, without a question. True when every row now holds its change.after.
    // `written` receives the changes that were written; `guard` sees them before the commit.
    bool applyAll(const QList<AppointmentChange> &changes, QList<AppointmentChange> *written,
        const GroupGuard &guard = {});

private:
    std::optional<Appointment> lockedRow(const QString &key, bool withDetails);
    // Runs `write` in one transaction with the check that the row still holds what `read` holds.
    CheckedWrite writeIfAsRead(const Appointment &read, const std::function<void()> &write);
    void write(const QString &key, bool stored, const std::optional<Appointment> &values);

    QSqlDatabase m_db;
    ChangeContext m_context;
};
