#include "seriesrows.h"

#include "appointmentstore.h"
#include "sqlerror.h"
#include "sqltext.h"
#include "sqlvalues.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

QString seriesColumns()
{
    return QStringLiteral("SERIESKEY, RRULE, %1, LENGTH, MEK, SUBJECT, NOTES, COLOR, %2")
        .arg(dateTimeColumn(QStringLiteral("DTSTART")), dateTimeColumn(QStringLiteral("NEXTDUE")));
}

Series seriesFromQuery(const QSqlQuery &q)
{
    Series s;
    s.key = q.value(0).toString();
    s.rule.rrule = q.value(1).toString();
    s.rule.start = fromSqlDateTime(q.value(2));
    s.length = q.value(3).toLongLong();
    s.resource = q.value(4).toInt();
    s.heading = q.value(5).toString();
    s.notes = q.value(6).toString();
    s.colour = q.value(7).toLongLong();
    if (!q.value(8).isNull())
        s.nextDue = fromSqlDateTime(q.value(8));
    return s;
}

QString linkColumns()
{
    return QStringLiteral("SERIESKEY, %1, KEYFIELD, STATE")
        .arg(dateTimeColumn(QStringLiteral("RECURRENCEID")));
}

OccurrenceLink linkFromQuery(const QSqlQuery &q)
{
    return { q.value(0).toString(), fromSqlDateTime(q.value(1)), q.value(2).toString(),
        OccurrenceState(q.value(3).toInt()) };
}

QVariant nullableDateTime(const std::optional<QDateTime> &value)
{
    return value ? toSqlDateTime(*value) : QVariant(QMetaType(QMetaType::QString));
}

QVariant nullableKey(const QString &key)
{
    return key.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(key);
}

QSqlQuery prepared(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statement);
    return q;
}

// RRULE, DTSTART, LENGTH, MEK, SUBJECT, NOTES, COLOR, NEXTDUE, in this order.
void bindSeriesFields(QSqlQuery &q, const Series &s)
{
    q.addBindValue(s.rule.rrule);
    q.addBindValue(toSqlDateTime(s.rule.start));
    q.addBindValue(s.length);
    q.addBindValue(s.resource);
    q.addBindValue(toSqlText(s.heading));
    q.addBindValue(toSqlText(s.notes));
    q.addBindValue(s.colour);
    q.addBindValue(nullableDateTime(s.nextDue));
}

} // namespace

SeriesRows::SeriesRows(QSqlDatabase db)
    : m_db(db)
{ }

std::optional<Series> SeriesRows::findSeries(const QString &key) const
{
    QSqlQuery q = prepared(
        m_db, QStringLiteral("SELECT %1 FROM ScheduleSeries WHERE SERIESKEY = ?").arg(seriesColumns()));
    q.addBindValue(key);
    execOrThrow(q);
    if (!q.next())
        return std::nullopt;
    return seriesFromQuery(q);
}

std::vector<Series> SeriesRows::dueSeries(const QDateTime &horizon) const
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleSeries WHERE NEXTDUE < ? ORDER BY SERIESKEY")
            .arg(seriesColumns()));
    q.addBindValue(toSqlDateTime(horizon));
    execOrThrow(q);
    std::vector<Series> due;
    while (q.next())
        due.push_back(seriesFromQuery(q));
    return due;
}

std::vector<Series> SeriesRows::seriesOf(const QList<int> &resources) const
{
    const QString where = resources.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE MEK IN (%1)")
              .arg(QStringList(resources.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleSeries%2 ORDER BY SERIESKEY").arg(seriesColumns(), where));
    for (int resource : resources)
        q.addBindValue(resource);
    execOrThrow(q);
    std::vector<Series> found;
    while (q.next())
        found.push_back(seriesFromQuery(q));
    return found;
}

std::vector<OccurrenceLink> SeriesRows::links(
    const QString &seriesKey, const std::optional<QDateTime> &from) const
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleOccurrences WHERE SERIESKEY = ?%2 ORDER BY RECURRENCEID")
            .arg(linkColumns(), from ? QStringLiteral(" AND RECURRENCEID >= ?") : QString()));
    q.addBindValue(seriesKey);
    if (from)
        q.addBindValue(toSqlDateTime(*from));
    execOrThrow(q);
    std::vector<OccurrenceLink> links;
    while (q.next())
        links.push_back(linkFromQuery(q));
    return links;
}

std::optional<OccurrenceLink> SeriesRows::linkOfRow(const QString &rowKey) const
{
    QSqlQuery q = prepared(
        m_db, QStringLiteral("SELECT %1 FROM ScheduleOccurrences WHERE KEYFIELD = ?").arg(linkColumns()));
    q.addBindValue(rowKey);
    execOrThrow(q);
    if (!q.next())
        return std::nullopt;
    return linkFromQuery(q);
}

std::vector<Appointment> SeriesRows::appointmentsOf(const QString &seriesKey) const
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM Schedules WHERE KEYFIELD IN "
                       "(SELECT KEYFIELD FROM ScheduleOccurrences WHERE SERIESKEY = ?)")
            .arg(appointmentColumns()));
    q.addBindValue(seriesKey);
    execOrThrow(q);
    std::vector<Appointment> rows;
    while (q.next())
        rows.push_back(appointmentFromQuery(q));
    return rows;
}

SeriesState SeriesRows::state(const Series &series) const
{
    SeriesState state { series, links(series.key), {} };
    for (Appointment &row : appointmentsOf(series.key))
        state.rows.emplace(row.key, std::move(row));
    return state;
}

void SeriesRows::insertSeries(const Series &s)
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("INSERT INTO ScheduleSeries (SERIESKEY, RRULE, DTSTART, LENGTH, MEK, SUBJECT, NOTES, "
                       "COLOR, NEXTDUE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(s.key);
    bindSeriesFields(q, s);
    execOrThrow(q);
}

void SeriesRows::updateSeries(const Series &s)
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("UPDATE ScheduleSeries SET RRULE = ?, DTSTART = ?, LENGTH = ?, MEK = ?, SUBJECT = ?, "
                       "NOTES = ?, COLOR = ?, NEXTDUE = ? WHERE SERIESKEY = ?"));
    bindSeriesFields(q, s);
    q.addBindValue(s.key);
    execOrThrow(q);
}

void SeriesRows::removeSeries(const QString &key)
{
    QSqlQuery q = prepared(m_db, QStringLiteral("DELETE FROM ScheduleSeries WHERE SERIESKEY = ?"));
    q.addBindValue(key);
    execOrThrow(q);
}

void SeriesRows::insertLinks(const std::vector<OccurrenceLink> &links)
{
    constexpr std::size_t perStatement = 200;
    for (std::size_t from = 0; from < links.size(); from += perStatement) {
        const std::size_t to = std::min(links.size(), from + perStatement);
        QStringList values;
        for (std::size_t i = from; i < to; ++i)
            values << QStringLiteral("(?, ?, ?, ?)");
        QSqlQuery q = prepared(m_db,
            QStringLiteral(
                "INSERT INTO ScheduleOccurrences (SERIESKEY, RECURRENCEID, KEYFIELD, STATE) VALUES %1")
                .arg(values.join(QStringLiteral(", "))));
        for (std::size_t i = from; i < to; ++i) {
            q.addBindValue(links[i].seriesKey);
            q.addBindValue(toSqlDateTime(links[i].recurrenceId));
            q.addBindValue(nullableKey(links[i].rowKey));
            q.addBindValue(int(links[i].state));
        }
        execOrThrow(q);
    }
}

void SeriesRows::updateLink(const OccurrenceLink &link)
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("UPDATE ScheduleOccurrences SET KEYFIELD = ?, STATE = ? WHERE SERIESKEY = ? AND "
                       "RECURRENCEID = ?"));
    q.addBindValue(nullableKey(link.rowKey));
    q.addBindValue(int(link.state));
    q.addBindValue(link.seriesKey);
    q.addBindValue(toSqlDateTime(link.recurrenceId));
    execOrThrow(q);
}

void SeriesRows::removeLink(const QString &seriesKey, const QDateTime &recurrenceId)
{
    QSqlQuery q = prepared(
        m_db, QStringLiteral("DELETE FROM ScheduleOccurrences WHERE SERIESKEY = ? AND RECURRENCEID = ?"));
    q.addBindValue(seriesKey);
    q.addBindValue(toSqlDateTime(recurrenceId));
    execOrThrow(q);
}

bool SeriesRows::anyDue(const QDateTime &horizon) const
{
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT 1 FROM ScheduleSeries WHERE NEXTDUE < ? LIMIT 1"));
    q.addBindValue(toSqlDateTime(horizon));
    execOrThrow(q);
    return q.next();
}

QString SeriesRows::extendedDay() const
{
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT EXTENDED FROM ScheduleSeriesDay"));
    execOrThrow(q);
    return q.next() ? q.value(0).toString() : QString();
}

bool SeriesRows::claimDay(const QString &day)
{
    QSqlQuery q
        = prepared(m_db, QStringLiteral("UPDATE ScheduleSeriesDay SET EXTENDED = ? WHERE EXTENDED < ?"));
    q.addBindValue(day);
    q.addBindValue(day);
    execOrThrow(q);
    return q.numRowsAffected() > 0;
}

void SeriesRows::apply(const SeriesChange &change)
{
    AppointmentStore store(m_db);
    std::vector<Appointment> newRows;
    for (const AppointmentChange &c : change.appointments) {
        if (c.before && c.after)
            store.update(c.before->key, *c.after);
        else if (c.before)
            store.remove(c.before->key);
        else if (c.after)
            newRows.push_back(*c.after);
    }
    store.restoreAll(newRows);
    for (const RowChange<Series> &c : change.series) {
        if (c.before && c.after)
            updateSeries(*c.after);
        else if (c.before)
            removeSeries(c.before->key);
        else if (c.after)
            insertSeries(*c.after);
    }
    // Removals first: a link may move from one key to another and back within one change.
    for (const RowChange<OccurrenceLink> &c : change.links) {
        if (c.before
            && (!c.after || c.after->recurrenceId != c.before->recurrenceId
                || c.after->seriesKey != c.before->seriesKey))
            removeLink(c.before->seriesKey, c.before->recurrenceId);
    }
    std::vector<OccurrenceLink> newLinks;
    for (const RowChange<OccurrenceLink> &c : change.links) {
        if (!c.after)
            continue;
        if (c.before && c.after->recurrenceId == c.before->recurrenceId
            && c.after->seriesKey == c.before->seriesKey)
            updateLink(*c.after);
        else
            newLinks.push_back(*c.after);
    }
    insertLinks(newLinks);
}
