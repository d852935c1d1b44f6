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
    found.resourceKnown = q.next();
    if (found.resourceKnown)
        found.resourceName = q.value(0).toString();
    throwIfRowsFailed(q);

    QStringList keys;
    for (Appointment &a :
        readScheduleRange(db, booking.resource, booking.resource, booking.start, booking.end)) {
        keys << a.key;
        found.others << std::move(a);
    }
    if (withDetails) {
        const QHash<QString, BookingDetails> details = BookingDetailsStore(db).findAll(keys);
        for (Appointment &a : found.others)
            a.details = details.value(a.key);
    }
    return found;
}
