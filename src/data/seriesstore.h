#pragma once

#include "changecontext.h"
#include "series.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// The operations on repeating bookings, each one transaction on the database: what it wrote is
// returned, row by row, so that the change can be recorded and undone as one step
// (SeriesRows::apply of its reverse). The series tables must exist (seriestables.h).
// Every method throws MirvoError with the database's text on failure; nothing is written then.
class SeriesStore
{
public:
    // Every change is recorded with `context` (changecontext.h).
    explicit SeriesStore(QSqlDatabase db, ChangeContext context = {});

    // Given what a creation or change is about to write, inside its transaction, so that no other
    // workstation's write comes between; it stops the operation by throwing, and nothing is
    // written then. The daily extension is not checked.
    using Check = std::function<void(const SeriesChange &change)>;
    void setCheck(Check check) { m_check = std::move(check); }

    // The series with its EXDATEs and changed occurrences in its rule.
    std::optional<Series> find(const QString &seriesKey) const;
    // The series link of an appointment row, if it is an occurrence.
    std::optional<OccurrenceLink> occurrenceOf(const QString &rowKey) const;

    // Makes a series and its occurrences up to the horizon (seriesplan.h). With `firstRowKey`,
    // that appointment becomes the occurrence on its date.
    SeriesChange create(
        const Series &series, const QDate &today, const std::optional<QString> &firstRowKey = {});
    // "Kun denne": one occurrence changed.
    SeriesChange changeOne(
        const QString &seriesKey, const QDateTime &recurrenceId, const Appointment &values);
    // One occurrence deleted.
    SeriesChange deleteOne(const QString &seriesKey, const QDateTime &recurrenceId);
    // "Denne og fremtidige": the series split at this occurrence, the new values from it on.
    // `values.rule` is the whole rule as changed, from the series' first start (seriesplan.h).
    SeriesChange changeFollowing(
        const QString &seriesKey, const QDateTime &recurrenceId, const Series &values, const QDate &today);
    // "Alle": the new values from the start of today on; past occurrences stay as they happened.
    // `edited`: the occurrence the user opened, which takes the values even as an exception.
    SeriesChange changeAll(const QString &seriesKey, const Series &values, const QDate &today,
        const std::optional<QDateTime> &edited = {});
    // This occurrence and the following ones deleted.
    SeriesChange deleteFollowing(const QString &seriesKey, const QDateTime &recurrenceId);
    // Every occurrence and the series deleted.
    SeriesChange deleteAll(const QString &seriesKey);

    // Makes the occurrences that have come within the horizon since the last time, once a day:
    // the first copy to call it on `today` does it, the others find the day claimed and return
    // at once, as does every later call that day.
    SeriesChange extend(const QDate &today);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
    Check m_check;
};
