#pragma once

#include "calendarevent.h"

#include <QByteArray>
#include <QDateTime>

class QIODevice;

// Writes an iCalendar file (RFC 5545) one VEVENT at a time, so that a calendar of any size
// never has to be held in memory: begin() writes the calendar's head and the VTIMEZONE of the
// zone the times are in, write() one event, end() the close. libical builds and folds every
// line. Throws MirvoError when the device refuses a write.
class IcalWriter
{
public:
    // `zoneId`: the IANA name of the zone whose wall clock the times are ("Europe/Copenhagen");
    // `stamp`: the DTSTAMP of every event, the moment of writing.
    IcalWriter(QIODevice &out, const QByteArray &zoneId, const QDateTime &stamp);

    void begin();
    void write(const CalendarEvent &event);
    void end();

private:
    void put(const QByteArray &text);

    QIODevice &m_out;
    QByteArray m_zoneId;
    QDateTime m_stamp;
};

// The IANA name of the machine's time zone, as the export writes it; "Etc/UTC" for UTC.
QByteArray machineZoneId();
