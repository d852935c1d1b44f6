#include "appointmentchanges.h"

#include "appointmenthistory.h"
#include "data/appointmentstore.h"
#include "platform/guid.h"

AppointmentChanges::AppointmentChanges(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_history(new AppointmentHistory(this))
{ }

AppointmentChanges::~AppointmentChanges() = default;

QString AppointmentChanges::create(const Appointment &values)
{
    Appointment row = values;
    row.key = newGuid();
    AppointmentStore(m_db).insertBooking(row);
    announce({ std::nullopt, row }, row.key);
    return row.key;
}

std::optional<QString> AppointmentChanges::edit(
    const Appointment &read, const Appointment &values, const ConflictQuestion &ask)
{
    return save(read, values, ask);
}

std::optional<QString> AppointmentChanges::move(const Appointment &read, const QDateTime &start,
    const QDateTime &end, int resource, const ConflictQuestion &ask)
{
    Appointment values = read;
    values.start = start;
    values.end = end;
    values.resource = resource;
    return save(read, values, ask);
}

std::optional<QString> AppointmentChanges::save(
    const Appointment &read, const Appointment &values, const ConflictQuestion &ask)
{
    AppointmentChange change;
    const std::optional<QString> written = AppointmentConflicts(m_db).save(read, values, ask, &change);
    announce(change, read.key);
    return written;
}

std::optional<Appointment> AppointmentChanges::remove(const Appointment &read, const ConflictQuestion &ask)
{
    AppointmentChange change;
    const std::optional<Appointment> kept = AppointmentConflicts(m_db).remove(read, ask, &change);
    announce(change, read.key);
    return kept;
}

bool AppointmentChanges::undo(const ConflictQuestion &ask)
{
    return step(true, ask);
}

bool AppointmentChanges::redo(const ConflictQuestion &ask)
{
    return step(false, ask);
}

void AppointmentChanges::forgetHistory()
{
    m_history->clear();
}

bool AppointmentChanges::step(bool back, const ConflictQuestion &ask)
{
    QString key;
    AppointmentChange written;
    const ChangeWriter write = [&](const AppointmentChange &change) {
        key = change.key();
        return AppointmentConflicts(m_db).apply(change, ask, &written);
    };
    const bool done = back ? m_history->undo(write) : m_history->redo(write);
    // The step itself is no new step: it is announced, not recorded.
    if (!key.isEmpty()) {
        if (!written.isEmpty())
            emit changed(written);
        else
            emit outdated(key);
    }
    return done;
}

void AppointmentChanges::announce(const AppointmentChange &change, const QString &key)
{
    if (change.isEmpty()) {
        emit outdated(key);
        return;
    }
    m_history->record(change);
    emit changed(change);
}
