#pragma once

#include <QStringList>

// mirvo-db export-ics and import-ics: a database's bookings to an iCalendar file, and a
// calendar file from another program into one resource's bookings. Each takes the arguments
// after its command name and returns the exit code.
int exportIcs(const QStringList &args);
int importIcs(const QStringList &args);

#define CALENDAR_USAGE                                                                                       \
    "       mirvo-db export-ics FOLDER|--server CONNINFO [--resource N ...] [--from DATE] [--to DATE] "      \
    "FILE\n"                                                                                                 \
    "       mirvo-db import-ics FOLDER|--server CONNINFO --resource N FILE [--dry-run]\n"
