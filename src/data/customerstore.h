#pragma once

#include "appointment.h"
#include "customer.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// The statements on the customer register (customertables.h). All values are bound; every
// method throws MirvoError with the database's text on failure. Writes belong inside one
// transaction with whatever else the user's action changes (CustomerChanges makes it).
class CustomerStore
{
public:
    explicit CustomerStore(QSqlDatabase db);

    std::optional<Customer> find(int id) const;
    // Up to `limit` customers by name (case-folded): from three characters on, those whose name,
    // phone or e-mail holds `term` (case-insensitive, taken literally), found among the first
    // names in order or else by the register's substring index; one or two characters find the
    // start of a phone number (digits) or a name (case-insensitive), by phone or by name;
    // empty: every customer.
    QList<Customer> search(const QString &term, int limit) const;
    // The customer's bookings with their details, by start.
    QList<Appointment> bookings(int id) const;

    // Stores a new customer and returns its id.
    int insert(const Customer &customer);
    void update(const Customer &customer);
    // Removes the record; their bookings keep no link to it.
    void remove(int id);

private:
    QSqlDatabase m_db;
};
