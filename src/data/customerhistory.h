#pragma once

#include "changerecord.h"
#include "customer.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The bookings that carry one customer's personal data: those linked to the record, and those
// whose heading or text holds the customer's name or phone, as the row is now or as the record
// of changes (changelog.h) kept it. The name and phone are looked for only from four characters
// on, so that a short name does not take other people's bookings with it.
QStringList bookingsNaming(QSqlDatabase db, const Customer &customer);

// The repeating bookings that would carry the customer's personal data into occurrences still to
// be made: those linked to the customer, and those whose own heading or text holds the name or
// phone as bookingsNaming looks for them. Empty where repeating bookings are not in use.
QStringList seriesNaming(QSqlDatabase db, const Customer &customer);

// The record of changes of these bookings, oldest first; empty where no record is kept.
// Throws MirvoError.
QList<ChangeRecord> bookingHistory(QSqlDatabase db, const QStringList &keys);

// Inside the erasing transaction: every record of these bookings gets the heading that `headings`
// gives for its key (empty where none is given) and an empty text, before and after alike, so
// that the record still leads from one version to the next. Throws MirvoError.
void blankBookingHistory(QSqlDatabase db, const QHash<QString, QString> &headings);
