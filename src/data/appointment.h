#pragma once

#include "bookingdetails.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QSqlQuery;

// One row of Schedules, as stored. Start and end are wall-clock times (platform/wallclock.h).
// The column each field is stored in stands beside it: older copies of the program share the
// database, so the columns keep their names.
struct Appointment
{
    QString key; // KEYFIELD
    QDateTime start; // STARTTIME
    QDateTime end; // ENDTIME
    QString heading; // SUBJECT
    QString notes; // NOTES
    // 0x00BBGGRR, red in the low byte; negative values are system colours.
    qint64 colour = 0; // COLOR
    int resource = 0; // MEK
    // Shown in the appointment list; the program never writes them.
    QString image; // IMAGE
    QString caption; // CAPTION
    // Customer, kind and status (BookingDetails), where customers are in use; none elsewhere,
    // and then that table is neither read nor written.
    std::optional<BookingDetails> details;
};

// The select list that appointmentFromQuery reads, in its order.
QString appointmentColumns();

// Reads the current row of a query that selected appointmentColumns(). Empty values read as
// the zero date, empty texts, colour 0 and resource 0.
Appointment appointmentFromQuery(const QSqlQuery &query);
