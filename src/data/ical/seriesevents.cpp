/*
 * Turns each repeating booking into iCalendar events for an EventSink: the series as one event
 * built from its occurrence at the rule start, carrying the RRULE and the EXDATEs, followed by one
 * event per changed occurrence. inDays walks the rule with libical to drop series that give no
 * occurrence in the filter's days.
 */
#include "seriesevents.h"

#include "data/seriesrows.h"
#include "icaltime.h"

#include <vector>

namespace {

// Whether the rule gives an occurrence that overlaps the filter's days.
bool inDays(const Series &s, const ExportFilter &filter)
{
    const std::optional<QDateTime> from = filter.startFrom();
    const std::optional<QDateTime> before = filter.endBefore();
    if (!from && !before)
        return true;
    icalrecur_iterator *it = icalrecur_iterator_new(
        icalrecurrencetype_from_string(s.rule.rrule.toLatin1().constData()), toIcalTime(s.rule.start));
    // A rule libical cannot iterate counts as outside the days, so that series is not exported.
    if (!it)
        return false;
    bool found = false;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        const QDateTime start = fromIcalTime(t);
        if (before && start >= *before)
            break;
        // An occurrence is in when it ends after `from` or starts at or after it, the second case
        // catching one of zero length; with `from` at 10:00, one from 9:00 lasting 3600 seconds
        // ends at 10:00 and is out.
        if (!from || start.addSecs(s.length) > *from || start >= *from) {
            found = true;
            break;
        }
    }
    icalrecur_iterator_free(it);
    return found;
}

CalendarEvent eventOf(const QString &uid, const Appointment &row, const QHash<int, QString> &names)
{
    CalendarEvent e;
    e.uid = uid;
    e.start = row.start;
    e.end = row.end;
    e.heading = row.heading;
    e.notes = row.notes;
    e.colour = row.colour;
    e.location = names.value(row.resource);
    return e;
}

} // namespace

void forEachSeries(
    QSqlDatabase db, const ExportFilter &filter, const QHash<int, QString> &names, const EventSink &sink)
{
    const SeriesRows rows(db);
    for (const Series &series : rows.seriesOf(filter.resources)) {
        if (!inDays(series, filter))
            continue;
        const SeriesState state = rows.state(series);
        CalendarEvent event = eventOf(uidFromKey(series.key), series.occurrence(series.rule.start), names);
        event.rrule = series.rule.rrule;
        // Exceptions wait until the series event has gone to the sink, so the sink sees the series
        // before the occurrences that refer to it.
        std::vector<CalendarEvent> exceptions;
        for (const OccurrenceLink &link : state.links) {
            // A row that an older copy of the program deleted or changed counts as deleted or
            // changed.
            const OccurrenceState actual = state.actualState(link);
            if (actual == OccurrenceState::Deleted)
                event.exdates << link.recurrenceId;
            else if (actual == OccurrenceState::Changed) {
                exceptions.push_back(eventOf(event.uid, state.rows.at(link.rowKey), names));
                exceptions.back().recurrenceId = link.recurrenceId;
            }
        }
        sink(event);
        for (const CalendarEvent &e : exceptions)
            sink(e);
    }
}
