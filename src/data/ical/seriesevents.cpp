#include "seriesevents.h"

#include "data/sqlerror.h"
#include "data/sqltext.h"
#include "data/sqlvalues.h"
#include "icaltime.h"
#include "platform/errors.h"

#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace {

// A series row: its event without exceptions, and what each regular occurrence holds.
struct SeriesRow
{
    QString key;
    CalendarEvent event;
    qint64 length = 0;
    int resource = 0;
};

std::vector<SeriesRow> readSeries(
    QSqlDatabase db, const ExportFilter &filter, const QHash<int, QString> &names)
{
    QString statement = QStringLiteral(
        "SELECT SERIESKEY, RRULE, %1, LENGTH, MEK, SUBJECT, NOTES, COLOR FROM ScheduleSeries")
                            .arg(dateTimeColumn(QStringLiteral("DTSTART")));
    if (!filter.resources.isEmpty()) {
        statement
            += QStringLiteral(" WHERE MEK IN (%1)")
                   .arg(QStringList(filter.resources.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement + QStringLiteral(" ORDER BY SERIESKEY")))
        throw MirvoError(sqlErrorText(q));
    for (int resource : filter.resources)
        q.addBindValue(resource);
    execOrThrow(q);
    std::vector<SeriesRow> rows;
    while (q.next()) {
        SeriesRow s;
        s.key = q.value(0).toString();
        s.length = q.value(3).toLongLong();
        s.resource = q.value(4).toInt();
        s.event.uid = uidFromKey(s.key);
        s.event.rrule = q.value(1).toString();
        s.event.start = fromSqlDateTime(q.value(2));
        s.event.end = s.event.start.addSecs(s.length);
        s.event.heading = q.value(5).toString();
        s.event.notes = q.value(6).toString();
        s.event.colour = q.value(7).toLongLong();
        s.event.location = names.value(s.resource);
        rows.push_back(s);
    }
    return rows;
}

// Whether the rule gives an occurrence that overlaps the filter's days.
bool inDays(const SeriesRow &s, const ExportFilter &filter)
{
    const std::optional<QDateTime> from = filter.startFrom();
    const std::optional<QDateTime> before = filter.endBefore();
    if (!from && !before)
        return true;
    icalrecur_iterator *it = icalrecur_iterator_new(
        icalrecurrencetype_from_string(s.event.rrule.toLatin1().constData()), toIcalTime(s.event.start));
    if (!it)
        return false;
    bool found = false;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        const QDateTime start = fromIcalTime(t);
        if (before && start >= *before)
            break;
        if (!from || start.addSecs(s.length) > *from || start >= *from) {
            found = true;
            break;
        }
    }
    icalrecur_iterator_free(it);
    return found;
}

bool sameText(const QString &a, const QString &b)
{
    return toSqlText(a).toString() == toSqlText(b).toString();
}

} // namespace

bool hasSeriesTables(const QSqlDatabase &db)
{
    const QStringList tables = db.tables();
    return tables.contains(QStringLiteral("ScheduleSeries"), Qt::CaseInsensitive)
        && tables.contains(QStringLiteral("ScheduleOccurrences"), Qt::CaseInsensitive);
}

void forEachSeries(
    QSqlDatabase db, const ExportFilter &filter, const QHash<int, QString> &names, const EventSink &sink)
{
    QSqlQuery links(db);
    links.setForwardOnly(true);
    if (!links.prepare(
            QStringLiteral("SELECT %1, o.STATE, s.KEYFIELD, %2, %3, s.SUBJECT, s.NOTES, s.COLOR, s.MEK "
                           "FROM ScheduleOccurrences o LEFT JOIN Schedules s ON s.KEYFIELD = o.KEYFIELD "
                           "WHERE o.SERIESKEY = ? ORDER BY o.RECURRENCEID")
                .arg(QStringLiteral("CAST(o.RECURRENCEID AS VARCHAR(19))"),
                    QStringLiteral("CAST(s.STARTTIME AS VARCHAR(19))"),
                    QStringLiteral("CAST(s.ENDTIME AS VARCHAR(19))"))))
        throw MirvoError(sqlErrorText(links));
    constexpr int deleted = 2;
    for (SeriesRow &s : readSeries(db, filter, names)) {
        if (!inDays(s, filter))
            continue;
        links.addBindValue(s.key);
        execOrThrow(links);
        std::vector<CalendarEvent> exceptions;
        while (links.next()) {
            const QDateTime id = fromSqlDateTime(links.value(0));
            if (links.value(1).toInt() == deleted || links.value(2).isNull()) {
                s.event.exdates << id;
                continue;
            }
            CalendarEvent row;
            row.uid = s.event.uid;
            row.recurrenceId = id;
            row.start = fromSqlDateTime(links.value(3));
            row.end = fromSqlDateTime(links.value(4));
            row.heading = links.value(5).toString();
            row.notes = links.value(6).toString();
            row.colour = links.value(7).toLongLong();
            const int resource = links.value(8).toInt();
            row.location = names.value(resource);
            // A row still as the series makes it is one of the rule's occurrences; any other
            // was changed on its own, here or by an older copy that knows nothing of series.
            const bool regular = row.start == id && row.end == id.addSecs(s.length) && resource == s.resource
                && row.colour == s.event.colour && sameText(row.heading, s.event.heading)
                && sameText(row.notes, s.event.notes);
            if (!regular)
                exceptions.push_back(row);
        }
        links.finish();
        sink(s.event);
        for (const CalendarEvent &e : exceptions)
            sink(e);
    }
}
