#pragma once

#include "bookingevents.h"

// Hands every repeating booking in the filter to `sink` as one event with its RRULE, the
// occurrences deleted one by one as its EXDATEs, then each occurrence changed on its own as an
// event with the series' UID and its RECURRENCE-ID. An occurrence whose row an older copy of the
// program deleted counts as deleted, one whose row it changed as changed. A series is in the
// filter when it belongs to a listed resource and the rule gives an occurrence within the days.
// The series tables must exist. Throws MirvoError.
void forEachSeries(
    QSqlDatabase db, const ExportFilter &filter, const QHash<int, QString> &names, const EventSink &sink);
