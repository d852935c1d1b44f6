/*
 * Sorts the dates newest first and drops duplicates, then keeps every date after today. Of the
 * rest it keeps the newest daily copies and the oldest copy in each of the newest weeks and
 * months, merged without repeats.
 */
#include "backupretention.h"

#include <QMap>
#include <algorithm>

namespace {

constexpr int dailyCopies = 7;
constexpr int weeklyCopies = 4;
constexpr int monthlyCopies = 12;

// Adds the first date of each of the `count` newest periods; `newestFirst` is sorted descending.
template<typename PeriodOf>
void keepFirstOfPeriods(const QList<QDate> &newestFirst, int count, PeriodOf periodOf, QList<QDate> &kept)
{
    QMap<qint64, QDate> firstOfPeriod;
    for (const QDate &date : newestFirst)
        firstOfPeriod.insert(periodOf(date), date); // older dates come later and replace newer
    auto it = firstOfPeriod.cend();
    // Walking back from the map's end visits the highest keys, the newest periods, first; with
    // fewer periods than count, every period keeps one date.
    for (int n = 0; n < count && it != firstOfPeriod.cbegin(); ++n) {
        --it;
        if (!kept.contains(it.value()))
            kept.append(it.value());
    }
}

} // namespace

QList<QDate> backupsToKeep(QList<QDate> present, const QDate &today)
{
    std::sort(present.begin(), present.end(), std::greater<QDate>());
    // unique only removes equal dates that sit next to each other, which the sort has made them.
    present.erase(std::unique(present.begin(), present.end()), present.end());

    QList<QDate> kept;
    QList<QDate> past;
    for (const QDate &date : present)
        (date > today ? kept : past).append(date);

    kept += past.mid(0, dailyCopies);
    keepFirstOfPeriods(
        past, weeklyCopies,
        [](const QDate &d) {
            int year = 0;
            const int week = d.weekNumber(&year);
            // ISO year times 100 plus the week keeps keys in time order, e.g. week 52 of 2024
            // gives 202452 and week 1 of 2025 gives 202501.
            return qint64(year) * 100 + week;
        },
        kept);
    keepFirstOfPeriods(
        past, monthlyCopies, [](const QDate &d) { return qint64(d.year()) * 100 + d.month(); }, kept);
    std::sort(kept.begin(), kept.end(), std::greater<QDate>());
    return kept;
}
