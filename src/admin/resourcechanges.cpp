/*
 * Wraps each write to the resource register in one ResourceStore call, tagged with the
 * ChangeContext of its command, then announces the outcome through changed. Every method builds a
 * fresh ResourceStore on the shared connection m_db for that single call. The signal is emitted
 * only after the store returns, so a store that throws leaves nothing announced. The System
 * resource is announced as number 0. restoreDeleted reads back the recorded change to rebuild what
 * a deletion removed.
 */
#include "resourcechanges.h"

#include "data/changelogreader.h"
#include "data/changerecord.h"
#include "data/resourcestore.h"

ResourceChanges::ResourceChanges(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{ }

ResourceChanges::~ResourceChanges() = default;

int ResourceChanges::create(const QString &name)
{
    const int number
        = ResourceStore(m_db, ChangeContext::of(ChangeCommands::createResource)).insertResource(name);
    emit changed({ ResourceChange::Kind::Created, number, name });
    return number;
}

std::optional<int> ResourceChanges::removeRow(int id)
{
    const std::optional<int> number
        = ResourceStore(m_db, ChangeContext::of(ChangeCommands::removeResource)).deleteResourceRow(id);
    if (number)
        emit changed({ ResourceChange::Kind::Deleted, *number, {} });
    return number;
}

void ResourceChanges::renameSystemResource(const QString &name)
{
    ResourceStore(m_db, ChangeContext::of(ChangeCommands::renameResource)).renameSystemResource(name);
    emit changed({ ResourceChange::Kind::Renamed, 0, name });
}

void ResourceChanges::createSystemResource()
{
    ResourceStore(m_db, ChangeContext::of(ChangeCommands::addSystemResource)).addSystemResource();
    emit changed({ ResourceChange::Kind::Created, 0, QStringLiteral("System") });
}

std::optional<int> ResourceChanges::restoreDeleted(const ChangeRecord &record)
{
    // Only a deletion record that carries a change id leads back to its change; anything else
    // answers nothing before the database is read.
    if (record.command != ChangeCommands::removeResource || record.changeId.isEmpty())
        return std::nullopt;
    std::optional<RecordedResource> resource;
    QList<Appointment> appointments;
    // Of all records in that change, only delete rows count: the resource's own before-image, and
    // those of the appointments removed with it.
    for (const ChangeRecord &r : ChangeLogReader::change(m_db, record.changeId)) {
        if (r.operation != QLatin1String("delete"))
            continue;
        if (const std::optional<RecordedResource> deleted = r.resourceBefore())
            resource = deleted;
        else if (const std::optional<Appointment> a = r.appointmentBefore())
            appointments.append(*a);
    }
    // Without the resource's own record there is nothing to restore, even if appointment records
    // were found.
    if (!resource)
        return std::nullopt;
    const std::optional<int> number = ResourceStore(m_db, ChangeContext::of(ChangeCommands::restoreResource))
                                          .restoreResource(*resource, appointments);
    if (number)
        emit changed({ ResourceChange::Kind::Restored, *number, resource->name });
    return number;
}
