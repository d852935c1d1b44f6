/*
 * Reads bookings from Schedules in pages keyed on KEYFIELD and turns each into a CalendarEvent for
 * the sink; resource numbers become names through a map loaded once from Res. pageStatement builds
 * the query once per export, and forEachBooking rebinds its parameters for every page.
 */
#include "bookingevents.h"

#include "data/appointment.h"
#include "data/sqlerror.h"
#include "data/sqlvalues.h"
#include "icaltime.h"
#include "platform/errors.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

constexpr int pageSize = 1000;

// The order of the conditions sets the order of the '?' placeholders: the key, then one per
// resource, then the end bound, then the start bound twice; forEachBooking binds its values in
// that same order.
QString pageStatement(const ExportFilter &filter, bool skipOccurrences)
{
    QStringList conditions { QStringLiteral("KEYFIELD > ?") };
    if (!filter.resources.isEmpty()) {
        conditions
            << QStringLiteral("MEK IN (%1)")
                   .arg(QStringList(filter.resources.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    }
    if (filter.to)
        conditions << QStringLiteral("STARTTIME < ?");
    // A booking of no length at the first moment counts as inside.
    if (filter.from)
        conditions << QStringLiteral("(ENDTIME > ? OR STARTTIME >= ?)");
    if (skipOccurrences) {
        conditions << QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM ScheduleOccurrences o WHERE o.KEYFIELD = Schedules.KEYFIELD)");
    }
    return QStringLiteral("SELECT %1 FROM Schedules WHERE %2 ORDER BY KEYFIELD LIMIT %3")
        .arg(appointmentColumns(), conditions.join(QLatin1String(" AND ")))
        .arg(pageSize);
}

} // namespace

CalendarEvent bookingEvent(const Appointment &booking, const QString &resourceName)
{
    CalendarEvent e;
    e.uid = uidFromKey(booking.key);
    e.start = booking.start;
    e.end = booking.end;
    e.heading = booking.heading;
    e.notes = booking.notes;
    e.location = resourceName;
    e.colour = booking.colour;
    return e;
}

QHash<int, QString> resourceNames(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT MekKey, Navn FROM Res"));
    QHash<int, QString> names;
    while (q.next())
        names.insert(q.value(0).toInt(), q.value(1).toString());
    return names;
}

void forEachBooking(QSqlDatabase db, const ExportFilter &filter, bool skipOccurrences,
    const QHash<int, QString> &names, const EventSink &sink)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(pageStatement(filter, skipOccurrences)))
        throw MirvoError(sqlErrorText(q));
    // Each page asks for keys above the last key of the page before; the first page starts above
    // the empty text.
    QString after = QStringLiteral("");
    for (;;) {
        q.addBindValue(after);
        for (int resource : filter.resources)
            q.addBindValue(resource);
        if (const auto before = filter.endBefore())
            q.addBindValue(toSqlDateTime(*before));
        if (const auto from = filter.startFrom()) {
            q.addBindValue(toSqlDateTime(*from));
            q.addBindValue(toSqlDateTime(*from));
        }
        execOrThrow(q);
        int rows = 0;
        while (q.next()) {
            const Appointment a = appointmentFromQuery(q);
            // A booking whose resource is missing from the map gets an empty LOCATION.
            sink(bookingEvent(a, names.value(a.resource)));
            after = a.key;
            ++rows;
        }
        q.finish();
        // A short page is the last one; with exactly 2000 bookings the pages hold 1000, 1000 and 0
        // rows.
        if (rows < pageSize)
            return;
    }
}
