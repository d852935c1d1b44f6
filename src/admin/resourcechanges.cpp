#include "resourcechanges.h"

#include "data/resourcestore.h"

ResourceChanges::ResourceChanges(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<ResourceStore>(db))
{ }

ResourceChanges::~ResourceChanges() = default;

int ResourceChanges::create(const QString &name)
{
    const int number = m_store->insertResource(name);
    emit changed({ ResourceChange::Kind::Created, number, name });
    return number;
}

std::optional<int> ResourceChanges::removeRow(int id)
{
    const std::optional<int> number = m_store->deleteResourceRow(id);
    if (number)
        emit changed({ ResourceChange::Kind::Deleted, *number, {} });
    return number;
}

void ResourceChanges::renameSystemResource(const QString &name)
{
    m_store->renameSystemResource(name);
    emit changed({ ResourceChange::Kind::Renamed, 0, name });
}

void ResourceChanges::createSystemResource()
{
    m_store->insertSystemResource();
    emit changed({ ResourceChange::Kind::Created, 0, QStringLiteral("System") });
}
