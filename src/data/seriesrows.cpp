/*
 * Reads and writes ScheduleSeries, ScheduleOccurrences and ScheduleSeriesDay with prepared
 * queries, and applies a SeriesChange from seriesplan to the database. Series rows may or may not
 * carry CUSTOMER, SERVICE and STATUS. hasDetails asks about this once per object, and every
 * select, insert and update then adds or leaves out those columns. The positions in
 * seriesFromQuery and the bind order in bindSeriesFields must therefore follow seriesColumns and
 * the statement texts. state gathers what the planners read; apply writes appointments first, then
 * series, then links. A failing statement throws through execOrThrow.
 */
#include "seriesrows.h"

#include "appointmentstore.h"
#include "bookingdetailsstore.h"
#include "rowbatches.h"
#include "seriestables.h"
#include "sqlerror.h"
#include "sqltext.h"
#include "sqlvalues.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace {

// With `details`, the series' CUSTOMER, SERVICE and STATUS follow.
QString seriesColumns(bool details)
{
    // Positions: 0 SERIESKEY to 8 NEXTDUE, then 9 to 11 for CUSTOMER, SERVICE and STATUS.
    return QStringLiteral("SERIESKEY, RRULE, %1, LENGTH, MEK, SUBJECT, NOTES, COLOR, %2%3")
        .arg(dateTimeColumn(QStringLiteral("DTSTART")), dateTimeColumn(QStringLiteral("NEXTDUE")),
            details ? QStringLiteral(", CUSTOMER, SERVICE, STATUS") : QString());
}

Series seriesFromQuery(const QSqlQuery &q, bool details)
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
    // A NULL NEXTDUE leaves nextDue empty: every occurrence is made.
    if (!q.value(8).isNull())
        s.nextDue = fromSqlDateTime(q.value(8));
    // A NULL STATUS (column 11) means no details, whatever CUSTOMER and SERVICE hold;
    // bookingDetailsFrom starts reading at column 9.
    if (details && !q.value(11).isNull())
        s.details = bookingDetailsFrom(q, 9);
    return s;
}

QString linkColumns()
{
    return QStringLiteral("SERIESKEY, %1, KEYFIELD, STATE")
        .arg(dateTimeColumn(QStringLiteral("RECURRENCEID")));
}

OccurrenceLink linkFromQuery(const QSqlQuery &q)
{
    // STATE is cast straight to OccurrenceState, whose values 0 to 2 are the stored numbers.
    return { q.value(0).toString(), fromSqlDateTime(q.value(1)), q.value(2).toString(),
        OccurrenceState(q.value(3).toInt()) };
}

QVariant nullableDateTime(const std::optional<QDateTime> &value)
{
    // A typed null QVariant binds SQL NULL as a string.
    return value ? toSqlDateTime(*value) : QVariant(QMetaType(QMetaType::QString));
}

QVariant nullableKey(const QString &key)
{
    // A deleted link has no row, so its KEYFIELD is stored as NULL.
    return key.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(key);
}

QSqlQuery prepared(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    // Forward-only: each result is read once, in order.
    q.setForwardOnly(true);
    q.prepare(statement);
    return q;
}

QVariant nullableId(const std::optional<int> &id)
{
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::Int));
}

// RRULE, DTSTART, LENGTH, MEK, SUBJECT, NOTES, COLOR, NEXTDUE, and with `details` CUSTOMER,
// SERVICE, STATUS, in this order.
void bindSeriesFields(QSqlQuery &q, const Series &s, bool details)
{
    q.addBindValue(s.rule.rrule);
    q.addBindValue(toSqlDateTime(s.rule.start));
    q.addBindValue(s.length);
    q.addBindValue(s.resource);
    q.addBindValue(toSqlText(s.heading));
    q.addBindValue(toSqlText(s.notes));
    q.addBindValue(s.colour);
    q.addBindValue(nullableDateTime(s.nextDue));
    if (!details)
        return;
    q.addBindValue(nullableId(s.details ? s.details->customer : std::nullopt));
    q.addBindValue(nullableId(s.details ? s.details->service : std::nullopt));
    // STATUS is NULL when the series has no details, which seriesFromQuery reads back as none.
    q.addBindValue(s.details ? QVariant(int(s.details->status)) : QVariant(QMetaType(QMetaType::Int)));
}

} // namespace

SeriesRows::SeriesRows(QSqlDatabase db)
    : m_db(db)
{ }

bool SeriesRows::hasDetails() const
{
    // hasSeriesDetails runs at most once per SeriesRows; the answer is cached in m_details.
    if (!m_details)
        m_details = hasSeriesDetails(m_db);
    return *m_details;
}

std::optional<Series> SeriesRows::findSeries(const QString &key) const
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleSeries WHERE SERIESKEY = ?").arg(seriesColumns(hasDetails())));
    q.addBindValue(key);
    execOrThrow(q);
    if (!q.next())
        return std::nullopt;
    return seriesFromQuery(q, hasDetails());
}

std::vector<Series> SeriesRows::dueSeries(const QDateTime &horizon) const
{
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleSeries WHERE NEXTDUE < ? ORDER BY SERIESKEY")
            .arg(seriesColumns(hasDetails())));
    q.addBindValue(toSqlDateTime(horizon));
    execOrThrow(q);
    std::vector<Series> due;
    while (q.next())
        due.push_back(seriesFromQuery(q, hasDetails()));
    return due;
}

std::vector<Series> SeriesRows::seriesOf(const QList<int> &resources) const
{
    // An empty resource list adds no WHERE, so every series is returned.
    const QString where = resources.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE MEK IN (%1)")
              .arg(QStringList(resources.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ScheduleSeries%2 ORDER BY SERIESKEY")
            .arg(seriesColumns(hasDetails()), where));
    for (int resource : resources)
        q.addBindValue(resource);
    execOrThrow(q);
    std::vector<Series> found;
    while (q.next())
        found.push_back(seriesFromQuery(q, hasDetails()));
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
    // Rows are found through their links; a deleted link has a NULL KEYFIELD and matches no row.
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM Schedules WHERE KEYFIELD IN "
                       "(SELECT KEYFIELD FROM ScheduleOccurrences WHERE SERIESKEY = ?)")
            .arg(appointmentColumns()));
    q.addBindValue(seriesKey);
    execOrThrow(q);
    std::vector<Appointment> rows;
    while (q.next())
        rows.push_back(appointmentFromQuery(q));
    // Details are read afterwards, in one findAll over all the keys.
    if (hasDetails())
        readDetails(rows);
    return rows;
}

void SeriesRows::readDetails(std::vector<Appointment> &rows) const
{
    QStringList keys;
    for (const Appointment &row : rows)
        keys << row.key;
    const QHash<QString, BookingDetails> found = BookingDetailsStore(m_db).findAll(keys);
    for (Appointment &row : rows)
        row.details = found.value(row.key);
}

std::map<QString, RecurrenceRule> SeriesRows::rulesOfRows(
    const QList<int> &resources, const QDateTime &from, const QDateTime &to) const
{
    // MEK IN (...) rather than a range, so that each resource's stretch of (MEK, STARTTIME) is
    // sought on its own, as the grid's read does.
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT a.KEYFIELD, s.RRULE, CAST(s.DTSTART AS VARCHAR(19)) FROM Schedules a "
                       "JOIN ScheduleOccurrences o ON o.KEYFIELD = a.KEYFIELD "
                       "JOIN ScheduleSeries s ON s.SERIESKEY = o.SERIESKEY "
                       "WHERE a.MEK IN (%1) AND a.STARTTIME >= ? AND a.STARTTIME <= ? AND o.STATE <> ?")
            .arg(QStringList(resources.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (const int resource : resources)
        q.addBindValue(resource);
    q.addBindValue(toSqlDateTime(from));
    q.addBindValue(toSqlDateTime(to));
    // Deleted links are left out. Each row key maps to a rule holding only RRULE and DTSTART, and
    // DTSTART is read as text.
    q.addBindValue(int(OccurrenceState::Deleted));
    execOrThrow(q);
    std::map<QString, RecurrenceRule> rules;
    while (q.next()) {
        rules.emplace(q.value(0).toString(),
            RecurrenceRule { q.value(1).toString(), fromSqlDateTime(q.value(2)), {}, {} });
    }
    return rules;
}

SeriesState SeriesRows::state(const Series &series) const
{
    // All links are read, with no lower bound, together with every row they name.
    SeriesState state { series, links(series.key), {} };
    for (Appointment &row : appointmentsOf(series.key))
        state.rows.emplace(row.key, std::move(row));
    return state;
}

void SeriesRows::insertSeries(const Series &s)
{
    const bool details = hasDetails();
    QSqlQuery q = prepared(m_db,
        QStringLiteral("INSERT INTO ScheduleSeries (SERIESKEY, RRULE, DTSTART, LENGTH, MEK, SUBJECT, NOTES, "
                       "COLOR, NEXTDUE%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
            .arg(details ? QStringLiteral(", CUSTOMER, SERVICE, STATUS") : QString(),
                details ? QStringLiteral(", ?, ?, ?") : QString()));
    q.addBindValue(s.key);
    bindSeriesFields(q, s, details);
    execOrThrow(q);
}

void SeriesRows::updateSeries(const Series &s)
{
    const bool details = hasDetails();
    QSqlQuery q = prepared(m_db,
        QStringLiteral("UPDATE ScheduleSeries SET RRULE = ?, DTSTART = ?, LENGTH = ?, MEK = ?, SUBJECT = ?, "
                       "NOTES = ?, COLOR = ?, NEXTDUE = ?%1 WHERE SERIESKEY = ?")
            .arg(details ? QStringLiteral(", CUSTOMER = ?, SERVICE = ?, STATUS = ?") : QString()));
    bindSeriesFields(q, s, details);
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
    // Up to 200 links per INSERT, each with four bound values.
    insertInBatches(m_db,
        QStringLiteral(
            "INSERT INTO ScheduleOccurrences (SERIESKEY, RECURRENCEID, KEYFIELD, STATE) VALUES %1"),
        QStringLiteral("(?, ?, ?, ?)"), links.size(), 200, [&](QSqlQuery &q, std::size_t i) {
            q.addBindValue(links[i].seriesKey);
            q.addBindValue(toSqlDateTime(links[i].recurrenceId));
            q.addBindValue(nullableKey(links[i].rowKey));
            q.addBindValue(int(links[i].state));
        });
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
    // Empty when ScheduleSeriesDay has no row.
    return q.next() ? q.value(0).toString() : QString();
}

bool SeriesRows::claimDay(const QString &day)
{
    // The conditional UPDATE doubles as a claim: only a connection that moves EXTENDED forward to
    // `day` sees a changed row and gets true. With no row in the table, nothing is claimed.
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
        if (c.before && c.after) {
            // Details that stay as they were need no statement of their own ("Alle" on a
            // heading rewrites a hundred rows).
            Appointment after = *c.after;
            if (after.details == c.before->details)
                after.details.reset();
            // Updates use the old key, so a row can be rewritten in place.
            store.update(c.before->key, after);
        } else if (c.before)
            store.remove(c.before->key);
        else if (c.after)
            newRows.push_back(*c.after);
    }
    // New rows are written together, after all updates and removals.
    store.restoreAll(newRows);
    // Customers, kinds and statuses of the new rows, where the series has them.
    std::vector<std::pair<QString, BookingDetails>> details;
    for (const Appointment &row : newRows) {
        if (row.details)
            details.emplace_back(row.key, *row.details);
    }
    // Only new rows get details here; rows that are updated carry theirs through store.update.
    BookingDetailsStore(m_db).writeNew(details);
    // Series are written after the appointments and before the links.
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
        // A link whose series key or RECURRENCE-ID changes is deleted here and reinserted below. A
        // link that keeps both is updated in place in the next loop.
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
