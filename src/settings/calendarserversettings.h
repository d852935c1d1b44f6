#pragma once

#include "inifile.h"

#include <QString>

// Where the bookings are published ([Calendars] in Mirvo.ini): the CalDAV server's address
// (the folder that holds the user's calendars, such as https://host/remote.php/dav/calendars/anna/
// or http://host:5232/anna/) and the user. The password is kept in the desktop's keyring, never
// here.
struct CalendarServerSettings
{
    QString server;
    QString user;

    bool isSet() const { return !server.trimmed().isEmpty(); }
    bool operator==(const CalendarServerSettings &) const = default;
};

CalendarServerSettings readCalendarServerSettings(const IniFile &file);
// Writes only the keys whose value differs from the file's.
void writeCalendarServerSettings(IniFile &file, const CalendarServerSettings &settings);
