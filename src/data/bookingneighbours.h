#pragma once

#include "appointment.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// What a save of one booking is checked against in the database.
struct BookingNeighbours
{
    // The bookings of its resource that may share its time, its own row among them where stored.
    QList<Appointment> others;
    bool resourceKnown = false; // its resource is in the register
    QString resourceName;
};

// Reads them; `withDetails` reads the others' customer, kind and status too (the tables are
// there). Throws MirvoError.
BookingNeighbours readBookingNeighbours(QSqlDatabase db, const Appointment &booking, bool withDetails);

// The bookings of `resource` that may share time between `from` and `to`; `withDetails` as
// above. Throws MirvoError.
QList<Appointment> readBookingsAround(
    QSqlDatabase db, int resource, const QDateTime &from, const QDateTime &to, bool withDetails);
