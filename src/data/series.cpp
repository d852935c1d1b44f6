/*
 * Builds the row a series makes for one RECURRENCE-ID, checks whether a stored row still matches
 * it, and reverses a recorded change so it can be undone. occurrence and makes look at the same
 * fields, so a row made by occurrence passes makes for its own id.
 */
#include "series.h"

#include "sqltext.h"

#include <algorithm>

Appointment Series::occurrence(const QDateTime &recurrenceId) const
{
    Appointment a;
    a.start = recurrenceId;
    a.end = recurrenceId.addSecs(length);
    a.heading = heading;
    a.notes = notes;
    a.colour = colour;
    a.resource = resource;
    a.details = details;
    return a;
}

bool Series::makes(const Appointment &row, const QDateTime &recurrenceId) const
{
    // Texts as the database keeps them (sqltext.h).
    const auto stored = [](const QString &text) { return toSqlText(text).toString(); };
    // Texts are compared through toSqlText, so differences that storage erases do not count. A row
    // read without details passes the details test; a series without details compares as a default
    // BookingDetails.
    return row.start == recurrenceId && row.end == recurrenceId.addSecs(length) && row.resource == resource
        && row.colour == colour && stored(row.heading) == stored(heading)
        && stored(row.notes) == stored(notes)
        && (!row.details || *row.details == details.value_or(BookingDetails()));
}

namespace {

template<typename T> std::vector<RowChange<T>> reversedRows(const std::vector<RowChange<T>> &rows)
{
    std::vector<RowChange<T>> out;
    out.reserve(rows.size());
    // Each before/after pair is swapped and the order reversed, so writing the result undoes the
    // last write first.
    std::for_each(rows.rbegin(), rows.rend(), [&out](const RowChange<T> &c) {
        out.push_back({ c.after, c.before });
    });
    return out;
}

} // namespace

SeriesChange SeriesChange::reversed() const
{
    SeriesChange r;
    // Appointment changes are reversed the same way, each through its own reversed().
    for (auto it = appointments.rbegin(); it != appointments.rend(); ++it)
        r.appointments.push_back(it->reversed());
    r.series = reversedRows(series);
    r.links = reversedRows(links);
    return r;
}
