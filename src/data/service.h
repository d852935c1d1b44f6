#pragma once

#include <QString>

// One row of Services: a kind of booking ("Herreklip") with its length and colour.
struct Service
{
    int id = 0; // id; 0 for one not stored yet
    QString name; // NAME
    int minutes = 30; // MINUTES: how long a booking of this kind lasts
    qint64 colour = 15780518; // COLOR: 0x00BBGGRR, as an appointment's

    bool operator==(const Service &) const = default;
};
