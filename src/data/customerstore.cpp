#include "customerstore.h"

#include "bookingdetailsstore.h"
#include "customertables.h"
#include "engine.h"
#include "platform/errors.h"
#include "searchpattern.h"
#include "sqlerror.h"
#include "sqltext.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

const QString columns = QStringLiteral("id, NAME, PHONE, EMAIL, NOTE");

Customer customerFrom(const QSqlQuery &q)
{
    return { q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
        q.value(4).toString() };
}

QList<Customer> readCustomers(QSqlQuery &q)
{
    execOrThrow(q);
    QList<Customer> found;
    while (q.next())
        found.append(customerFrom(q));
    throwIfRowsFailed(q);
    return found;
}

} // namespace

CustomerStore::CustomerStore(QSqlDatabase db)
    : m_db(db)
{ }

std::optional<Customer> CustomerStore::find(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(q, QStringLiteral("SELECT %1 FROM Customers WHERE id = ?").arg(columns));
    q.addBindValue(id);
    execOrThrow(q);
    // One row by its key: read without asking the driver for the end of the rows, which
    // PostgreSQL's single-row reading inside a transaction reports as lost.
    return q.next() ? std::optional<Customer>(customerFrom(q)) : std::nullopt;
}

QList<Customer> CustomerStore::search(const QString &term, int limit) const
{
    const bool pg = isPostgres(m_db);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString order = QStringLiteral(" ORDER BY NAME, id LIMIT ?");
    if (term.isEmpty()) {
        prepareStatement(q, QStringLiteral("SELECT %1 FROM Customers").arg(columns) + order);
    } else if (!pg && termLength(term) >= indexedTermLength && hasCustomerSearchIndex(m_db)) {
        prepareStatement(q,
            QStringLiteral("SELECT %1 FROM Customers WHERE id IN "
                           "(SELECT rowid FROM CustomerSearch WHERE CustomerSearch MATCH ?)")
                    .arg(columns)
                + order);
        q.addBindValue(ftsPhrase(term));
    } else {
        // PostgreSQL's trigram indexes serve the same condition from three characters on.
        const QString op = pg ? QStringLiteral(" ~ ?") : QStringLiteral(" GLOB ?");
        prepareStatement(q,
            QStringLiteral("SELECT %1 FROM Customers WHERE NAME%2 OR PHONE%2 OR EMAIL%2").arg(columns, op)
                + order);
        const QString pattern = pg ? regexPattern(term) : globPattern(term);
        for (int i = 0; i < 3; ++i)
            q.addBindValue(pattern);
    }
    q.addBindValue(limit);
    return readCustomers(q);
}

QList<Appointment> CustomerStore::bookings(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(q,
        QStringLiteral(
            "SELECT %1, CUSTOMER, SERVICE, STATUS FROM Schedules JOIN (SELECT KEYFIELD AS DETAILKEY, "
            "CUSTOMER, SERVICE, STATUS FROM BookingDetails) d ON d.DETAILKEY = Schedules.KEYFIELD "
            "WHERE CUSTOMER = ? ORDER BY Schedules.STARTTIME, Schedules.KEYFIELD")
            .arg(appointmentColumns()));
    q.addBindValue(id);
    execOrThrow(q);
    QList<Appointment> found;
    while (q.next()) {
        Appointment a = appointmentFromQuery(q);
        a.details = bookingDetailsFrom(q, 9);
        found.append(a);
    }
    throwIfRowsFailed(q);
    return found;
}

int CustomerStore::insert(const Customer &c)
{
    QSqlQuery q(m_db);
    prepareStatement(q,
        QStringLiteral("INSERT INTO Customers (NAME, PHONE, EMAIL, NOTE) VALUES (?, ?, ?, ?) RETURNING id"));
    q.addBindValue(toSqlText(c.name));
    q.addBindValue(toSqlText(c.phone));
    q.addBindValue(toSqlText(c.email));
    q.addBindValue(toSqlText(c.note));
    execOrThrow(q);
    if (!q.next())
        throw MirvoError(QStringLiteral("The new customer got no number"));
    return q.value(0).toInt();
}

void CustomerStore::update(const Customer &c)
{
    QSqlQuery q(m_db);
    prepareStatement(
        q, QStringLiteral("UPDATE Customers SET NAME = ?, PHONE = ?, EMAIL = ?, NOTE = ? WHERE id = ?"));
    q.addBindValue(toSqlText(c.name));
    q.addBindValue(toSqlText(c.phone));
    q.addBindValue(toSqlText(c.email));
    q.addBindValue(toSqlText(c.note));
    q.addBindValue(c.id);
    execOrThrow(q);
}

void CustomerStore::remove(int id)
{
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("UPDATE BookingDetails SET CUSTOMER = NULL WHERE CUSTOMER = ?"));
    q.addBindValue(id);
    execOrThrow(q);
    q.finish();
    prepareStatement(q, QStringLiteral("DELETE FROM Customers WHERE id = ?"));
    q.addBindValue(id);
    execOrThrow(q);
}
