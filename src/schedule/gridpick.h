#pragma once

#include <QDateTime>
#include <QString>

// What the user picked in the grid for the create/edit command: one appointment, or a span of
// cells of one column. For an appointment: its start, end and resource as read, and its key.
// For cells: the time of the first selected cell, the time after the last one, the resource of
// the column and an empty key. Times are wall-clock times, as the grid's items carry them.
struct GridPick
{
    QDateTime start;
    QDateTime end;
    int resource = 0;
    QString key;

    bool isAppointment() const { return !key.isEmpty(); }

    bool operator==(const GridPick &) const = default;
};
