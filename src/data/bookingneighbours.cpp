/*
 * Gathers what a save of one booking is checked against: its resource's name from Res, and the
 * bookings of that resource around the booking's time, with their stored details when asked.
 */
#include "bookingneighbours.h"

#include "bookingdetailsstore.h"
#include "schedulerange.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QVariant>

BookingNeighbours readBookingNeighbours(QSqlDatabase db, const Appointment &booking, bool withDetails)
{
    BookingNeighbours found;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q, QStringLiteral("SELECT Navn FROM Res WHERE MekKey = ?"));
    q.addBindValue(booking.resource);
    execOrThrow(q);
    // A resource key with no Res row leaves resourceKnown false and resourceName empty; the
    // bookings around are still read.
    found.resourceKnown = q.next();
    if (found.resourceKnown)
        found.resourceName = q.value(0).toString();
    throwIfRowsFailed(q);

    found.others = readBookingsAround(db, booking.resource, booking.start, booking.end, withDetails);
    return found;
}

QList<Appointment> readBookingsAround(
    QSqlDatabase db, int resource, const QDateTime &from, const QDateTime &to, bool withDetails)
{
    QList<Appointment> found;
    QStringList keys;
    // Keys are collected in the same pass, so the details need only one batched read.
    for (Appointment &a : readScheduleRange(db, resource, resource, from, to)) {
        keys << a.key;
        found << std::move(a);
    }
    if (withDetails) {
        const QHash<QString, BookingDetails> details = BookingDetailsStore(db).findAll(keys);
        for (Appointment &a : found)
            a.details = details.value(a.key);
    }
    return found;
}
