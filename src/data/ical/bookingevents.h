#pragma once

#include "calendarevent.h"
#include "exportfilter.h"

#include <QHash>
#include <QSqlDatabase>
#include <functional>

struct Appointment;

using EventSink = std::function<void(const CalendarEvent &)>;

// One booking as an event, its resource's name as LOCATION.
CalendarEvent bookingEvent(const Appointment &booking, const QString &resourceName);

// The resource names by number, for the events' LOCATION. Throws MirvoError.
QHash<int, QString> resourceNames(QSqlDatabase db);

// Hands every booking in the filter to `sink` as one event, a page of rows at a time in key
// order: memory stays the same whatever the number of bookings, and no read holds the database
// for longer than one page (another workstation's save waits for a page, not the export).
// Occurrences of repeating bookings are left out when `skipOccurrences`: their series writes
// them (seriesevents.h). Throws MirvoError.
void forEachBooking(QSqlDatabase db, const ExportFilter &filter, bool skipOccurrences,
    const QHash<int, QString> &names, const EventSink &sink);
