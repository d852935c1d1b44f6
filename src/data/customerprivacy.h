#pragma once

#include "appointment.h"
#include "customer.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>

// Everything stored about one customer: the record and their bookings with their details.
// The record of changes, once kept, adds the earlier versions of both here.
struct CustomerData
{
    Customer record;
    QList<Appointment> bookings;
};

// Reads it; nothing when the customer is not there. Throws MirvoError.
std::optional<CustomerData> readCustomerData(QSqlDatabase db, int id);

// The customer's data as a text a person reads: the record, then each booking on a line with
// its date, times, resource name, kind, status and heading, and its text indented below.
// `texts` gives the interface texts by number; dates are ISO (yyyy-MM-dd HH:mm).
QString customerDataText(QSqlDatabase db, const CustomerData &data, const std::function<QString(int)> &texts);

// What an erasure did.
struct CustomerErasure
{
    bool found = false; // the customer was there
    int bookings = 0; // bookings kept as anonymous times
};

// Erases the customer's personal data everywhere it is stored, in one transaction: the record
// goes; their bookings keep date, times, resource, kind, status and colour, and lose the link,
// their text and their heading (which becomes the kind's name, or empty). The search indexes
// are rewritten without the old entries, and on SQLite the bytes are overwritten in the file
// itself (secure_delete, then VACUUM where no other copy holds the file; secure_delete alone has
// already zeroed every freed cell and page). Throws MirvoError, having erased nothing.
CustomerErasure eraseCustomer(QSqlDatabase db, int id);
