#pragma once

#include "bookingdetails.h"
#include "customer.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QSqlQuery;

// A condition on Schedules that leaves out the bookings whose status is the one bound to its
// mark (Cancelled, for lists that hide them).
QString withoutCancelled();

// Reads CUSTOMER, SERVICE, STATUS from the query's columns `first` to `first` + 2; NULLs (no
// row joined) read as a plain booking.
BookingDetails bookingDetailsFrom(const QSqlQuery &query, int first);

// The statements on BookingDetails (customertables.h). Every method throws MirvoError with the
// database's text on failure.
class BookingDetailsStore
{
public:
    explicit BookingDetailsStore(QSqlDatabase db);

    // A booking's details; a plain booking when it has no row.
    BookingDetails find(const QString &key) const;
    // The details of the bookings that have a row, by key.
    QHash<QString, BookingDetails> findAll(const QStringList &keys) const;
    // The customers linked to these bookings, by booking key.
    QHash<QString, Customer> customersOf(const QStringList &keys) const;
    // Writes the row of this key; plain details leave no row.
    void write(const QString &key, const BookingDetails &details);
    // Writes the rows of new bookings, many to a statement (a series makes a hundred at once);
    // plain details are passed over.
    void writeNew(const std::vector<std::pair<QString, BookingDetails>> &rows);

private:
    QSqlDatabase m_db;
};
