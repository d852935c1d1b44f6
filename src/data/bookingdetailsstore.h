#pragma once

#include "bookingdetails.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQuery;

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
    // Writes the row of this key; plain details leave no row.
    void write(const QString &key, const BookingDetails &details);

private:
    QSqlDatabase m_db;
};
