#pragma once

#include "series.h"
#include "seriesplan.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// The statements on the series tables (seriestables.h), one row at a time, and the writing of
// a whole SeriesChange. Values are bound; every method throws MirvoError with the database's
// text on failure.
class SeriesRows
{
public:
    explicit SeriesRows(QSqlDatabase db);

    // The series row alone: its rule without EXDATEs and changed occurrences.
    std::optional<Series> findSeries(const QString &key) const;
    // The series whose next occurrence is due before `horizon`.
    std::vector<Series> dueSeries(const QDateTime &horizon) const;
    // Whether any is, at the cost of one look at the index.
    bool anyDue(const QDateTime &horizon) const;
    // Every series in key order, or those of these resources when any are given.
    std::vector<Series> seriesOf(const QList<int> &resources = {}) const;
    // The links of one series in RECURRENCE-ID order, from `from` on when given.
    std::vector<OccurrenceLink> links(
        const QString &seriesKey, const std::optional<QDateTime> &from = {}) const;
    // The link of the Schedules row with this key, if it is an occurrence.
    std::optional<OccurrenceLink> linkOfRow(const QString &rowKey) const;
    // The Schedules rows that the links of one series name; rows since deleted are left out.
    // Read with their details where series keep theirs (hasDetails).
    std::vector<Appointment> appointmentsOf(const QString &seriesKey) const;
    // Gives the rows their customer, kind and status as stored (plain without a row).
    void readDetails(std::vector<Appointment> &rows) const;
    // Whether the series keep their customer, kind and status (seriestables.h), asked once.
    bool hasDetails() const;
    // The rule (RRULE and DTSTART) of every occurrence, by its Schedules row's key, among the
    // rows of these resources that start from `from` to `to`, both included: what the grid's
    // read of those rows shows of their series, in one statement.
    std::map<QString, RecurrenceRule> rulesOfRows(
        const QList<int> &resources, const QDateTime &from, const QDateTime &to) const;
    // The series as stored: its links and the rows they name.
    SeriesState state(const Series &series) const;

    void insertSeries(const Series &series);
    void updateSeries(const Series &series);
    void removeSeries(const QString &key);
    // Several to a statement.
    void insertLinks(const std::vector<OccurrenceLink> &links);
    void updateLink(const OccurrenceLink &link);
    void removeLink(const QString &seriesKey, const QDateTime &recurrenceId);

    // The day whose extension has been done (ScheduleSeriesDay), "" before the first.
    QString extendedDay() const;
    // Claims `day` for this copy: true when no copy had done it yet. Inside a transaction, so
    // that the claim and the extension take effect together.
    bool claimDay(const QString &day);

    // Writes every row of the change as its `after` says: inserted, updated or removed.
    void apply(const SeriesChange &change);

private:
    QSqlDatabase m_db;
    mutable std::optional<bool> m_details;
};
