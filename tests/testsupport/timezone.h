#pragma once

#include <QByteArray>
#include <ctime>

// Sets the process's local time zone, so that a test meets the nights the clocks change; call it
// in initTestCase, before any local time is read.
inline void useTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}
