/*
 * Writes appointment changes and keeps them as undoable steps. create inserts in its own
 * transaction. Edit, move, remove, restore and undo or redo go through AppointmentConflicts, which
 * compares the write with the row as read and consults `ask`. An occurrence of a repeating booking
 * is diverted to SeriesChanges first. After a write the change is recorded in the history and
 * emitted as changed; when nothing was written, outdated is emitted for the row's key. The save
 * check runs before a write that leaves a row, and rows written together go through writeChecked.
 */
#include "appointmentchanges.h"

#include "appointmenthistory.h"
#include "appointments/groupclashes.h"
#include "appointments/serieschanges.h"
#include "appointments/writewhenanswered.h"
#include "data/appointmentstore.h"
#include "data/changerecord.h"
#include "data/transaction.h"
#include "platform/guid.h"

#include <algorithm>

namespace {

// Runs `write(guard)`, a write of rows together in one transaction, once every clash it finds is
// one the user has said yes to.
template<typename Write> auto writeChecked(const AppointmentChanges::GroupCheck &check, const Write &write)
{
    // True when every clash found matches one already accepted (sameShown). An empty list passes
    // even with nothing accepted, and any clash fails while nothing was accepted. Example: found
    // {A, B}, accepted {A} gives false.
    const auto answered = [](const QList<Clash> &found, const std::optional<QList<Clash>> &accepted) {
        return std::all_of(found.cbegin(), found.cend(), [&](const Clash &clash) {
            return accepted && std::any_of(accepted->cbegin(), accepted->cend(), [&](const Clash &seen) {
                return sameShown(seen, clash);
            });
        });
    };
    return writeWhenAnswered<QList<Clash>>(check.find, check.confirm, answered, write);
}

} // namespace

AppointmentChanges::AppointmentChanges(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_history(new AppointmentHistory(this))
    , m_series(std::make_unique<SeriesChanges>(
          db, m_history, [this](const AppointmentChange &change) { emit changed(change); }))
{ }

AppointmentChanges::~AppointmentChanges() = default;

QString AppointmentChanges::create(const Appointment &values)
{
    // Checked with no row read, since a creation replaces nothing.
    check(values, std::nullopt);
    Appointment row = values;
    // A fresh key each time, so a creation never writes over an existing row.
    row.key = newGuid();
    Transaction transaction(m_db, ChangeContext::of(ChangeCommands::create));
    AppointmentStore(m_db).insert(row);
    transaction.commit();
    // Recorded and emitted only after the commit, so an insert that throws leaves nothing recorded
    // or announced.
    announce({ std::nullopt, row }, row.key);
    return row.key;
}

std::optional<QString> AppointmentChanges::edit(
    const Appointment &read, const Appointment &values, const ConflictQuestion &ask)
{
    return save(read, values, ask, ChangeCommands::edit);
}

std::optional<QString> AppointmentChanges::move(const Appointment &read, const QDateTime &start,
    const QDateTime &end, int resource, const ConflictQuestion &ask)
{
    Appointment values = read;
    values.start = start;
    values.end = end;
    values.resource = resource;
    // A block keeps its length when it is moved; a pulled end changes it.
    const bool resized = read.start.secsTo(read.end) != start.secsTo(end);
    return save(read, values, ask, resized ? ChangeCommands::resize : ChangeCommands::move);
}

std::optional<QString> AppointmentChanges::save(const Appointment &read, const Appointment &values,
    const ConflictQuestion &ask, QLatin1StringView command)
{
    // An occurrence is checked by the series' check, inside the series' transaction.
    if (const std::optional<OccurrenceLink> link = m_series->occurrenceOf(read.key))
        return m_series->edit(*link, SeriesScope::OnlyThis, read, values, QString(), ask);
    check(values, read);
    AppointmentChange change;
    // `change` is filled only with what was written. It stays empty when the other workstation's
    // version stays, and announce then emits outdated.
    const std::optional<QString> written
        = AppointmentConflicts(m_db, ChangeContext::of(command)).save(read, values, ask, &change);
    announce(change, read.key);
    return written;
}

std::optional<Appointment> AppointmentChanges::remove(const Appointment &read, const ConflictQuestion &ask)
{
    if (const std::optional<OccurrenceLink> link = m_series->occurrenceOf(read.key)) {
        const std::optional<Appointment> stored = AppointmentStore(m_db).findByKey(read.key);
        // Only a row changed elsewhere, with the answer Theirs, is kept and returned. In any other
        // case the occurrence is removed as "Kun denne".
        if (compareStored(read, stored) == StoredRow::Changed
            && ask(StoredRow::Changed) == ConflictChoice::Theirs) {
            emit outdated(read.key);
            return stored;
        }
        m_series->remove(*link, SeriesScope::OnlyThis);
        return std::nullopt;
    }
    AppointmentChange change;
    const std::optional<Appointment> kept
        = AppointmentConflicts(m_db, ChangeContext::of(ChangeCommands::remove)).remove(read, ask, &change);
    announce(change, read.key);
    return kept;
}

bool AppointmentChanges::restore(const ChangeRecord &record, const ConflictQuestion &ask)
{
    const std::optional<Appointment> made = record.appointmentAfter();
    const std::optional<Appointment> before = record.appointmentBefore();
    // The version before the change when there is one, otherwise the one the change made. Example:
    // a deletion's record has a before row and no after row, so that row is written back under its
    // key.
    const std::optional<Appointment> version = before ? before : made;
    if (!version)
        return false;
    // The row as the change left it is what gets replaced; for a deletion there is none.
    check(*version, made);
    AppointmentChange written;
    const bool done = AppointmentConflicts(m_db, ChangeContext::of(ChangeCommands::restore))
                          .apply({ made, version }, ask, &written);
    // A write, even a partial one, is recorded and announced. Outdated is emitted only when
    // nothing was written and the restore failed.
    if (!written.isEmpty()) {
        m_history->record(written);
        emit changed(written);
    } else if (!done) {
        emit outdated(version->key);
    }
    return done;
}

ImportResult AppointmentChanges::importBookings(const ImportPlan &plan)
{
    // The whole import is one checked write, and its changes are recorded together as one step.
    const ImportResult result = writeChecked(m_groupCheck, [&](const GroupGuard &guard) {
        return applyImport(m_db, plan, ChangeContext::of(ChangeCommands::import), guard);
    });
    m_history->record(result.changes);
    for (const AppointmentChange &change : result.changes)
        emit changed(change);
    return result;
}

bool AppointmentChanges::undo(const ConflictQuestion &ask)
{
    return step(true, ask);
}

bool AppointmentChanges::redo(const ConflictQuestion &ask)
{
    return step(false, ask);
}

QList<Clash> AppointmentChanges::clashesOf(const QList<AppointmentChange> &written, bool withDetails) const
{
    return readGroupClashes(m_db, written, withDetails);
}

void AppointmentChanges::forgetHistory()
{
    m_history->clear();
}

bool AppointmentChanges::step(bool back, const ConflictQuestion &ask)
{
    QString key;
    AppointmentChange written;
    const ChangeContext context = ChangeContext::of(back ? ChangeCommands::undo : ChangeCommands::redo);
    // Single-row steps. The key is kept so the step can report the row as outdated when nothing is
    // written.
    const ChangeWriter write = [&](const AppointmentChange &change) {
        key = change.key();
        // Only a step that leaves a row is checked; undoing a creation deletes and asks nothing.
        if (change.after)
            check(*change.after, change.before);
        return AppointmentConflicts(m_db, context).apply(change, ask, &written);
    };
    // A series step announces what it wrote itself.
    const SeriesWriter writeSeries = [&](const SeriesChange &change) {
        const bool done = m_series->write(change, ask, context);
        // The series change's key is not known here, so outdated carries an empty key.
        if (!done)
            emit outdated(QString());
        return done;
    };
    QList<AppointmentChange> writtenRows;
    const GroupWriter writeAll = [&](const QList<AppointmentChange> &changes) {
        key = changes.first().key();
        // Rows changed elsewhere since keep that version; the rest is the step's done part.
        const bool all = writeChecked(m_groupCheck, [&](const GroupGuard &guard) {
            return AppointmentConflicts(m_db, context).applyAll(changes, &writtenRows, guard);
        });
        // A group step counts as done when every row was written or at least one was.
        return all || !writtenRows.isEmpty();
    };
    // The history picks which of the three writers its step needs.
    const bool done = back ? m_history->undo(write, writeSeries, writeAll)
                           : m_history->redo(write, writeSeries, writeAll);
    // The step itself is no new step: it is announced, not recorded.
    if (!written.isEmpty())
        writtenRows.append(written);
    for (const AppointmentChange &change : writtenRows)
        emit changed(change);
    // Outdated only when a row writer ran and nothing was written; series steps leave the key
    // empty and report themselves.
    if (!key.isEmpty() && writtenRows.isEmpty())
        emit outdated(key);
    return done;
}

void AppointmentChanges::check(const Appointment &values, const std::optional<Appointment> &read) const
{
    // With no check set, every write goes ahead unasked.
    if (m_check)
        m_check(values, read);
}

void AppointmentChanges::announce(const AppointmentChange &change, const QString &key)
{
    // An empty change means the other version stayed: nothing enters the history.
    if (change.isEmpty()) {
        emit outdated(key);
        return;
    }
    m_history->record(change);
    emit changed(change);
}
