/*
 * Finds clashes for a group of written rows by reading each resource's bookings once, over the
 * earliest start to the latest end that its written rows cover. Those bookings and the rows go to
 * groupClashes.
 */
#include "groupclashes.h"

#include "appointments/bookingwarnings.h"
#include "data/bookingneighbours.h"

#include <QMap>
#include <algorithm>
#include <utility>

QList<Clash> readGroupClashes(QSqlDatabase db, const QList<AppointmentChange> &written, bool withDetails)
{
    // The time the rows span on each resource, read in one go.
    QMap<int, std::pair<QDateTime, QDateTime>> spans;
    for (const AppointmentChange &change : written) {
        // Deletions have no after state, so they widen no span.
        if (!change.after)
            continue;
        const Appointment &a = *change.after;
        const auto it = spans.find(a.resource);
        if (it == spans.end())
            spans.insert(a.resource, { a.start, a.end });
        else
            *it = { std::min(it->first, a.start), std::max(it->second, a.end) };
    }
    QList<Appointment> others;
    for (auto it = spans.cbegin(); it != spans.cend(); ++it)
        others << readBookingsAround(db, it.key(), it->first, it->second, withDetails);
    return groupClashes(written, others);
}
