/*
 * Carries out each operation on repeating bookings as one transaction. The series and its links
 * are read as stored, a plan from seriesplan.h works out the SeriesChange, the optional check sees
 * it, and SeriesRows::apply writes it. The changing and deleting methods share this path through
 * changeSeries, while create and extend build their change themselves. Each method returns the
 * change it applied, so that what was written can be undone row by row.
 */
#include "seriesstore.h"

#include "appointmentstore.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "seriesplan.h"
#include "seriesrows.h"
#include "transaction.h"

namespace {

// Each call gives a fresh GUID, and the plans take the keys of new rows and series from it.
const KeyMaker guidKeys = [] { return newGuid(); };

SeriesState readState(QSqlDatabase db, const QString &seriesKey)
{
    SeriesRows rows(db);
    const std::optional<Series> series = rows.findSeries(seriesKey);
    // A series removed since it was shown ends the operation here, before any plan runs. Inside
    // changeSeries the throw leaves before commit.
    if (!series)
        throw MirvoError(QStringLiteral("The repeating booking %1 is gone").arg(seriesKey));
    return rows.state(*series);
}

// Reads the series, works out the change, has it checked and writes it, in one transaction.
template<typename Plan>
SeriesChange changeSeries(QSqlDatabase db, const ChangeContext &context, const SeriesStore::Check &check,
    const QString &seriesKey, Plan plan)
{
    // The read is inside the transaction, so the plan works from the same state that the write
    // replaces. A throw from the plan, the check or apply leaves before commit.
    Transaction transaction(db, context);
    const SeriesChange change = plan(readState(db, seriesKey));
    if (check)
        check(change);
    SeriesRows(db).apply(change);
    transaction.commit();
    return change;
}

} // namespace

SeriesStore::SeriesStore(QSqlDatabase db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{ }

std::optional<Series> SeriesStore::find(const QString &seriesKey) const
{
    SeriesRows rows(m_db);
    std::optional<Series> series = rows.findSeries(seriesKey);
    if (!series)
        return std::nullopt;
    // The links are folded into the rule. A deleted occurrence becomes an EXDATE, and a changed
    // one maps its RECURRENCE-ID to its Schedules row's key. Other states add nothing.
    for (const OccurrenceLink &link : rows.links(seriesKey)) {
        if (link.state == OccurrenceState::Deleted)
            series->rule.exdates << link.recurrenceId;
        else if (link.state == OccurrenceState::Changed)
            series->rule.changed.insert(link.recurrenceId, link.rowKey);
    }
    return series;
}

std::optional<OccurrenceLink> SeriesStore::occurrenceOf(const QString &rowKey) const
{
    return SeriesRows(m_db).linkOfRow(rowKey);
}

SeriesChange SeriesStore::create(
    const Series &series, const QDate &today, const std::optional<QString> &firstRowKey)
{
    Transaction transaction(m_db, m_context);
    SeriesRows rows(m_db);
    std::vector<Appointment> firstRow;
    if (firstRowKey) {
        // A key whose row no longer exists leaves firstRow empty, and the series is then made as
        // if no key had been given.
        if (std::optional<Appointment> found = AppointmentStore(m_db).findByKey(*firstRowKey))
            firstRow.push_back(std::move(*found));
        // Read with its details, so that an undo gives back the ones it had.
        if (rows.hasDetails())
            rows.readDetails(firstRow);
    }
    const SeriesChange change = planCreate(series, today,
        firstRow.empty() ? std::nullopt : std::optional<Appointment>(firstRow.front()), guidKeys);
    if (m_check)
        m_check(change);
    rows.apply(change);
    transaction.commit();
    return change;
}

SeriesChange SeriesStore::changeOne(
    const QString &seriesKey, const QDateTime &recurrenceId, const Appointment &values)
{
    return changeSeries(m_db, m_context, m_check, seriesKey,
        [&](const SeriesState &state) { return planChangeOne(state, recurrenceId, values, guidKeys); });
}

SeriesChange SeriesStore::deleteOne(const QString &seriesKey, const QDateTime &recurrenceId)
{
    return changeSeries(m_db, m_context, m_check, seriesKey,
        [&](const SeriesState &state) { return planDeleteOne(state, recurrenceId); });
}

SeriesChange SeriesStore::changeFollowing(
    const QString &seriesKey, const QDateTime &recurrenceId, const Series &values, const QDate &today)
{
    return changeSeries(m_db, m_context, m_check, seriesKey, [&](const SeriesState &state) {
        // The split point and the occurrence that takes the values even as an exception are the
        // same RECURRENCE-ID here.
        return planChangeFrom(state, recurrenceId, values, recurrenceId, today, guidKeys);
    });
}

SeriesChange SeriesStore::changeAll(const QString &seriesKey, const Series &values, const QDate &today,
    const std::optional<QDateTime> &edited)
{
    return changeSeries(m_db, m_context, m_check, seriesKey, [&](const SeriesState &state) {
        // The cut is 00:00 UTC of today rather than an occurrence. `edited` is passed separately,
        // so the opened occurrence still gets the values.
        return planChangeFrom(state, QDateTime(today, QTime(0, 0), Qt::UTC), values, edited, today, guidKeys);
    });
}

SeriesChange SeriesStore::deleteFollowing(const QString &seriesKey, const QDateTime &recurrenceId)
{
    return changeSeries(m_db, m_context, m_check, seriesKey,
        [&](const SeriesState &state) { return planDeleteFrom(state, recurrenceId); });
}

SeriesChange SeriesStore::deleteAll(const QString &seriesKey)
{
    return changeSeries(m_db, m_context, m_check, seriesKey, [&](const SeriesState &state) {
        // A cut at the start of year 1 makes this the deleteFollowing of a point earlier than the
        // series' occurrences.
        return planDeleteFrom(state, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
    });
}

SeriesChange SeriesStore::extend(const QDate &today)
{
    SeriesRows rows(m_db);
    // ISO text compares in date order, so the >= below means that this day, or a later one, is
    // already done.
    const QString day = today.toString(Qt::ISODate);
    // Read without a transaction and without writing: on every day but the first, and on a
    // day when no series is due, this is all it costs.
    if (rows.extendedDay() >= day || !rows.anyDue(seriesHorizon(today)))
        return {};
    Transaction transaction(m_db, m_context);
    SeriesChange change;
    // Another copy claimed the day between the read above and this transaction. The empty change
    // is returned and nothing is written.
    if (!rows.claimDay(day))
        return change;
    // Each due series is read from its next due occurrence on. The RECURRENCE-IDs already linked
    // from there tell planExtend which occurrences exist.
    for (const Series &series : rows.dueSeries(seriesHorizon(today))) {
        std::vector<QDateTime> existing;
        for (const OccurrenceLink &link : rows.links(series.key, series.nextDue))
            existing.push_back(link.recurrenceId);
        const SeriesChange made = planExtend(series, existing, today, guidKeys);
        // The changes of all series are joined and written by one apply, so the day's extension is
        // one change.
        change.appointments.insert(
            change.appointments.end(), made.appointments.begin(), made.appointments.end());
        change.series.insert(change.series.end(), made.series.begin(), made.series.end());
        change.links.insert(change.links.end(), made.links.begin(), made.links.end());
    }
    rows.apply(change);
    transaction.commit();
    return change;
}
