#pragma once

#include "appointment.h"
#include "changerecord.h"
#include "customer.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>

// Everything stored about one customer: the record, the bookings that carry their personal data
// (customerhistory.h) with their details, and those bookings' record of changes.
struct CustomerData
{
    Customer record;
    QList<Appointment> bookings;
    QList<ChangeRecord> history;
};

// Reads it; nothing when the customer is not there. Throws MirvoError.
std::optional<CustomerData> readCustomerData(QSqlDatabase db, int id);

// The customer's data as a text a person reads: the record, then each booking on a line with
// its date, times, resource name, kind, status and heading, and its text indented below; then
// the history, a line for each recorded version with its time, what was done and by whom.
// `texts` gives the interface texts by number; dates are ISO (yyyy-MM-dd HH:mm).
QString customerDataText(QSqlDatabase db, const CustomerData &data, const std::function<QString(int)> &texts);

// What an erasure did.
struct CustomerErasure
{
    bool found = false; // the customer was there
    int bookings = 0; // bookings kept as anonymous times
};

// Erases the customer's personal data everywhere it is stored, in one transaction: the record
// goes; the bookings that carry their data keep date, times, resource, kind, status and colour,
// and lose the link, their text and their heading (which becomes the kind's name, or empty), in
// the record of changes as well as in the rows. The search indexes
// are rewritten without the old entries, and on SQLite the bytes are overwritten in the file
// itself (secure_delete zeroes every freed cell and page) and the file is marked as owing a
// compaction (filecompaction.h), which the caller starts. Throws MirvoError, having erased
// nothing.
CustomerErasure eraseCustomer(QSqlDatabase db, int id);
