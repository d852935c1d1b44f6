/*
 * Keeps the select list and the row reader in step. appointmentFromQuery reads by position, so its
 * indices 0 to 8 must follow the order appointmentColumns builds, with start and end going through
 * dateTimeColumn and fromSqlDateTime.
 */
#include "appointment.h"

#include "sqlvalues.h"

#include <QSqlQuery>
#include <QVariant>

QString appointmentColumns()
{
    return QStringLiteral("KEYFIELD, %1, %2, SUBJECT, NOTES, COLOR, IMAGE, CAPTION, MEK")
        .arg(dateTimeColumn(QStringLiteral("STARTTIME")), dateTimeColumn(QStringLiteral("ENDTIME")));
}

Appointment appointmentFromQuery(const QSqlQuery &query)
{
    Appointment a;
    a.key = query.value(0).toString();
    a.start = fromSqlDateTime(query.value(1));
    a.end = fromSqlDateTime(query.value(2));
    a.heading = query.value(3).toString();
    a.notes = query.value(4).toString();
    a.colour = query.value(5).toLongLong();
    a.image = query.value(6).toString();
    a.caption = query.value(7).toString();
    a.resource = query.value(8).toInt();
    return a;
}
