#include "servicestore.h"

#include "platform/errors.h"
#include "sqlerror.h"
#include "sqltext.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QList<Service> readServices(QSqlQuery &q)
{
    execOrThrow(q);
    QList<Service> found;
    while (q.next())
        found.append(
            { q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toLongLong() });
    throwIfRowsFailed(q);
    return found;
}

void bindValues(QSqlQuery &q, const Service &s)
{
    q.addBindValue(toSqlText(s.name));
    q.addBindValue(s.minutes);
    q.addBindValue(s.colour);
}

} // namespace

ServiceStore::ServiceStore(QSqlDatabase db)
    : m_db(db)
{ }

QList<Service> ServiceStore::all() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(q, QStringLiteral("SELECT id, NAME, MINUTES, COLOR FROM Services ORDER BY NAME, id"));
    return readServices(q);
}

std::optional<Service> ServiceStore::find(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(q, QStringLiteral("SELECT id, NAME, MINUTES, COLOR FROM Services WHERE id = ?"));
    q.addBindValue(id);
    execOrThrow(q);
    // One row by its key, read as CustomerStore::find reads one.
    if (!q.next())
        return std::nullopt;
    return Service { q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toLongLong() };
}

int ServiceStore::insert(const Service &s)
{
    QSqlQuery q(m_db);
    prepareStatement(
        q, QStringLiteral("INSERT INTO Services (NAME, MINUTES, COLOR) VALUES (?, ?, ?) RETURNING id"));
    bindValues(q, s);
    execOrThrow(q);
    if (!q.next())
        throw MirvoError(QStringLiteral("The new kind of booking got no number"));
    return q.value(0).toInt();
}

void ServiceStore::update(const Service &s)
{
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("UPDATE Services SET NAME = ?, MINUTES = ?, COLOR = ? WHERE id = ?"));
    bindValues(q, s);
    q.addBindValue(s.id);
    execOrThrow(q);
}

void ServiceStore::remove(int id)
{
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("UPDATE BookingDetails SET SERVICE = NULL WHERE SERVICE = ?"));
    q.addBindValue(id);
    execOrThrow(q);
    q.finish();
    prepareStatement(q, QStringLiteral("DELETE FROM Services WHERE id = ?"));
    q.addBindValue(id);
    execOrThrow(q);
}
