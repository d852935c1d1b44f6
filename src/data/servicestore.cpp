/*
 * Reads and writes rows of Services with bound statements. serviceFrom keeps the column order of
 * both SELECTs, and columnValues keeps the order of the INSERT and the UPDATE, so a new column
 * must be added to these and to every statement.
 */
#include "servicestore.h"

#include "boundstatement.h"
#include "sqlerror.h"
#include "sqltext.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

Service serviceFrom(const QSqlQuery &q)
{
    // Positions follow the SELECT lists: id, NAME, MINUTES, COLOR.
    return { q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toLongLong() };
}

// The stored columns of a kind in the order the insert and the update name them.
QVariantList columnValues(const Service &s)
{
    // The UPDATE appends id after these three for its WHERE.
    return { toSqlText(s.name), s.minutes, s.colour };
}

} // namespace

ServiceStore::ServiceStore(QSqlDatabase db)
    : m_db(db)
{ }

QList<Service> ServiceStore::all() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Equal names fall back to id, so the order is the same on every read.
    prepareStatement(q, QStringLiteral("SELECT id, NAME, MINUTES, COLOR FROM Services ORDER BY NAME, id"));
    return readRows(q, serviceFrom);
}

std::optional<Service> ServiceStore::find(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execBound(q, QStringLiteral("SELECT id, NAME, MINUTES, COLOR FROM Services WHERE id = ?"), { id });
    // One row by its key, read as CustomerStore::find reads one.
    return q.next() ? std::optional<Service>(serviceFrom(q)) : std::nullopt;
}

int ServiceStore::insert(const Service &s)
{
    QSqlQuery q(m_db);
    execBound(q, QStringLiteral("INSERT INTO Services (NAME, MINUTES, COLOR) VALUES (?, ?, ?) RETURNING id"),
        columnValues(s));
    // The id is read from the row RETURNING gives back.
    return insertedId(q, QStringLiteral("The new kind of booking got no number"));
}

void ServiceStore::update(const Service &s)
{
    QSqlQuery q(m_db);
    execBound(q, QStringLiteral("UPDATE Services SET NAME = ?, MINUTES = ?, COLOR = ? WHERE id = ?"),
        columnValues(s) << s.id);
}

void ServiceStore::remove(int id)
{
    QSqlQuery q(m_db);
    // Bookings of the kind are cleared first, so no BookingDetails row is left naming the removed
    // id.
    execBound(q, QStringLiteral("UPDATE BookingDetails SET SERVICE = NULL WHERE SERVICE = ?"), { id });
    // Ends the first statement's result before the same query runs the delete.
    q.finish();
    execBound(q, QStringLiteral("DELETE FROM Services WHERE id = ?"), { id });
}
