#pragma once

#include "data/appointment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One appointment as the grid shows it: the row as this copy read it, which a save or delete
// compares with the stored row, and its notes split into the lines a block shows. Start and
// end are wall-clock times carried as Qt::UTC date-times; use their date() and time().
struct AppointmentItem : Appointment
{
    QStringList noteLines;
    // An occurrence of a repeating booking: its rule in words ("hver 2. uge, tirsdag"), which
    // the block is marked for and its tooltip says. Empty for any other appointment.
    QString repeat;
    // The linked customer as a booking names them (customerLabel), where customers are in use.
    QString customer;
};

// The item of a row read: its notes split at every line break, the break that ends the last
// line dropped.
AppointmentItem appointmentItem(Appointment row);

// A block's start or end as the commands show it: hour without a leading zero, the regional
// time separator, two-digit minutes ("8:05").
QString blockTimeText(const QDateTime &time, QChar timeSeparator);
