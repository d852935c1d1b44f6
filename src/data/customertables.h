#pragma once

#include <QSqlDatabase>

// The tables of customers, kinds of booking and statuses beside Schedules:
//   Customers (id, NAME, PHONE, EMAIL, NOTE, NAMEKEY): the customer register; NAMEKEY is the
//   name case-folded, which orders the register and finds a name by its first letters;
//   Services (id, NAME, MINUTES, COLOR): the kinds of booking with their length and colour;
//   BookingDetails (KEYFIELD, CUSTOMER, SERVICE, STATUS): a booking's customer, kind and status,
//   under the appointment's key. A booking without a row is Booked, with no customer or kind.
//
// Added when a copy turns customers on, not before. Older copies never read them and write
// Schedules only by key, so their saves keep a booking's row here. A row they delete takes its
// BookingDetails row with it: a trigger on Schedules deletes it inside the deleting statement,
// whichever program deleted, so nothing is left that links a customer to a booking gone. (Reads
// joining only existing appointments would hide such rows, but leave them, and a customer's
// erasure would have to hunt for them.) On PostgreSQL the new tables send the change notice of
// changenotices.h as Schedules does.
//
// Adds what is missing, all in one transaction; a database that refuses (no right to change the
// tables) is left as it was, and hasCustomerTables tells. The search index over the register
// (SQLite's FTS5 trigram table CustomerSearch, PostgreSQL's pg_trgm indexes) is a step of its own,
// left out where the database lacks it: the search then reads the rows in order.
void ensureCustomerTables(QSqlDatabase db);

bool hasCustomerTables(QSqlDatabase db);

// Whether the register's substring index is there.
bool hasCustomerSearchIndex(QSqlDatabase db);

// What follows a text column to compare and order it by code points, as its indexes do: nothing
// on SQLite, whose texts compare so; COLLATE "C" on PostgreSQL.
QString codePointOrder(const QSqlDatabase &db);
