/*
 * Works out, without touching the database, the rows, series and links that each series operation
 * writes, as a SeriesChange of before/after pairs. Plans read a SeriesState, or a bare Series for
 * planCreate and planExtend, and use actualState to judge each link against the row it names. New
 * rows and series get keys from the KeyMaker. Occurrences are made only up to seriesHorizon, and
 * nextDue records where planExtend carries on. planChangeFrom and planDeleteFrom both cut the old
 * series with endBefore first, then deal with the links from `from` on.
 */
#include "seriesplan.h"

#include "platform/errors.h"

#include <QStringList>
#include <set>

namespace {

// Each new occurrence is an inserted row with a fresh key plus a Regular link to it.
void insertOccurrence(SeriesChange &change, const Series &series, const QDateTime &id, const KeyMaker &newKey)
{
    Appointment row = series.occurrence(id);
    row.key = newKey();
    change.appointments.push_back({ std::nullopt, row });
    change.links.push_back(
        { std::nullopt, OccurrenceLink { series.key, id, row.key, OccurrenceState::Regular } });
}

bool hasCount(const QString &rrule)
{
    // Only the start of each ';' part is checked, case-insensitively, so "FREQ=WEEKLY;count=5"
    // counts.
    const QStringList parts = rrule.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1String("COUNT="), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<Appointment> rowOf(const SeriesState &state, const QString &key)
{
    const auto row = state.rows.find(key);
    if (row == state.rows.end())
        return std::nullopt;
    return row->second;
}

// The old series cut short before `from`: its rule ends there (by count when it counted), or the
// series goes when it had no occurrence before. Links before `from` stay; an older copy's change
// to one of them is recorded as the exception it is.
std::optional<Series> endBefore(const SeriesState &state, const QDateTime &from, SeriesChange &change)
{
    const Series &old = state.series;
    // The rule's occurrences from DTSTART up to `from`; their number becomes the COUNT of the cut
    // rule.
    const QList<QDateTime> before = old.rule.ruleIds(old.rule.start, from);
    for (const OccurrenceLink &link : state.links) {
        if (link.recurrenceId >= from)
            continue;
        const OccurrenceState actual = state.actualState(link);
        // With no occurrence before `from`, every earlier link is dropped along with the series.
        if (before.isEmpty())
            change.links.push_back({ link, std::nullopt });
        else if (actual != link.state) {
            OccurrenceLink now = link;
            now.state = actual;
            if (actual == OccurrenceState::Deleted)
                now.rowKey.clear();
            change.links.push_back({ link, now });
        }
    }
    if (before.isEmpty())
        return std::nullopt;
    Series ended = old;
    // Only a rule that still yields an occurrence from `from` on gets a new end.
    if (old.rule.nextRuleId(from)) {
        // E.g. a counted rule with three ids before `from` becomes COUNT=3; any other rule gets an
        // UNTIL built from the day before `from`'s date.
        const QString end = hasCount(old.rule.rrule)
            ? QStringLiteral("COUNT=%1").arg(before.size())
            : QStringLiteral("UNTIL=") + untilEndOf(from.date().addDays(-1));
        ended.rule.rrule = withRuleEnd(old.rule.rrule, end);
    }
    // With nextDue cleared, planExtend makes nothing more for the cut series.
    ended.nextDue.reset();
    return ended;
}

// The new series from `from` on: DTSTART moved to its first occurrence there, and a count
// lessened by the occurrences it would have had before. None when it has none from there.
std::optional<Series> startFrom(const Series &values, const QDateTime &from)
{
    if (!values.rule.isValid())
        throw MirvoError(QStringLiteral("Not a repeating rule: %1").arg(values.rule.rrule));
    const std::optional<QDateTime> first = values.rule.nextRuleId(from);
    if (!first)
        return std::nullopt;
    Series next = values;
    // The new series starts with no EXDATEs or changed list; planChangeFrom carries exceptions
    // over through their links.
    next.rule.exdates.clear();
    next.rule.changed.clear();
    // Both counts run from the old DTSTART. E.g. COUNT=10 with the first new occurrence at the
    // fourth gives before=3 and count=10, so the result is COUNT=7.
    if (hasCount(values.rule.rrule)) {
        const int before = int(values.rule.ruleIds(values.rule.start, *first).size());
        const int count
            = values.rule.ruleIds(values.rule.start, QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC))
                  .size();
        next.rule.rrule = withRuleEnd(values.rule.rrule, QStringLiteral("COUNT=%1").arg(count - before));
    }
    // DTSTART is moved only after the counting, which needs the old start.
    next.rule.start = *first;
    return next;
}

} // namespace

OccurrenceState SeriesState::actualState(const OccurrenceLink &link) const
{
    // Deleted wins even over a Regular link whose row is gone. Changed stays Changed even if the
    // row matches again, and only a Regular link is compared with what the series makes.
    const auto row = rows.find(link.rowKey);
    if (link.state == OccurrenceState::Deleted || row == rows.end())
        return OccurrenceState::Deleted;
    if (link.state == OccurrenceState::Changed)
        return OccurrenceState::Changed;
    return series.makes(row->second, link.recurrenceId) ? OccurrenceState::Regular : OccurrenceState::Changed;
}

QDateTime seriesHorizon(const QDate &today)
{
    // Midnight UTC on the date two years after today.
    return QDateTime(today.addYears(2), QTime(0, 0), Qt::UTC);
}

SeriesChange planCreate(
    Series series, const QDate &today, const std::optional<Appointment> &firstRow, const KeyMaker &newKey)
{
    if (!series.rule.isValid())
        throw MirvoError(QStringLiteral("Not a repeating rule: %1").arg(series.rule.rrule));
    if (series.key.isEmpty())
        series.key = newKey();
    const QDateTime horizon = seriesHorizon(today);
    // The rule is saved without its EXDATEs; each becomes a Deleted link instead, and the loop
    // below skips them.
    const QList<QDateTime> exdates = series.rule.exdates;
    series.rule.exdates.clear();
    series.rule.changed.clear();
    // The first occurrence past the horizon, or none when the rule ends before it.
    series.nextDue = series.rule.nextRuleId(horizon);
    SeriesChange change;
    change.series.push_back({ std::nullopt, series });
    bool firstUsed = false;
    for (const QDateTime &id : series.rule.ruleIds(series.rule.start, horizon)) {
        if (exdates.contains(id))
            continue;
        // The existing appointment becomes only the first occurrence on its own date and keeps its
        // key; its before value lets undo restore it. If no occurrence falls on that date, it is
        // left untouched.
        if (firstRow && !firstUsed && id.date() == firstRow->start.date()) {
            firstUsed = true;
            Appointment row = series.occurrence(id);
            row.key = firstRow->key;
            change.appointments.push_back({ firstRow, row });
            change.links.push_back(
                { std::nullopt, OccurrenceLink { series.key, id, row.key, OccurrenceState::Regular } });
            continue;
        }
        insertOccurrence(change, series, id, newKey);
    }
    for (const QDateTime &id : exdates)
        change.links.push_back(
            { std::nullopt, OccurrenceLink { series.key, id, QString(), OccurrenceState::Deleted } });
    return change;
}

SeriesChange planChangeOne(const SeriesState &state, const QDateTime &recurrenceId, const Appointment &values,
    const KeyMaker &newKey)
{
    SeriesChange change;
    // With no link at this RECURRENCE-ID, the change is empty.
    for (const OccurrenceLink &link : state.links) {
        if (link.recurrenceId != recurrenceId)
            continue;
        const std::optional<Appointment> row = rowOf(state, link.rowKey);
        Appointment after = values;
        // A deleted occurrence has no row, so it gets a row with a fresh key and comes back.
        after.key = row ? row->key : newKey();
        if (row) {
            // image and caption come from the stored row, not from values.
            after.image = row->image;
            after.caption = row->caption;
        }
        change.appointments.push_back({ row, after });
        OccurrenceLink now = link;
        now.rowKey = after.key;
        // Values that equal what the series makes turn an exception back into a Regular link.
        now.state
            = state.series.makes(after, recurrenceId) ? OccurrenceState::Regular : OccurrenceState::Changed;
        if (now != link)
            change.links.push_back({ link, now });
    }
    return change;
}

SeriesChange planDeleteOne(const SeriesState &state, const QDateTime &recurrenceId)
{
    SeriesChange change;
    for (const OccurrenceLink &link : state.links) {
        if (link.recurrenceId != recurrenceId)
            continue;
        // If the row is already gone, only the link changes.
        if (const std::optional<Appointment> row = rowOf(state, link.rowKey))
            change.appointments.push_back({ row, std::nullopt });
        const OccurrenceLink now { link.seriesKey, link.recurrenceId, QString(), OccurrenceState::Deleted };
        // An occurrence that is already Deleted with no key yields an empty change.
        if (now != link)
            change.links.push_back({ link, now });
    }
    return change;
}

SeriesChange planChangeFrom(const SeriesState &state, const QDateTime &from, const Series &values,
    const std::optional<QDateTime> &edited, const QDate &today, const KeyMaker &newKey)
{
    SeriesChange change;
    const std::optional<Series> ended = endBefore(state, from, change);
    std::optional<Series> next = startFrom(values, from);
    if (next) {
        // If the old series survives before `from`, the new one gets a fresh key. If not, the new
        // one takes over the old key, and the row is updated in place.
        next->key = ended ? newKey() : state.series.key;
        next->nextDue = next->rule.nextRuleId(seriesHorizon(today));
    }
    // An unchanged cut writes nothing; with neither an old nor a new series left, the old row is
    // removed.
    if (ended && *ended != state.series)
        change.series.push_back({ state.series, ended });
    if (!ended && !next)
        change.series.push_back({ state.series, std::nullopt });
    if (next)
        change.series.push_back({ ended ? std::nullopt : std::optional<Series>(state.series), next });

    // The new series' occurrences by date: at most one a day.
    std::map<QDate, QDateTime> targets;
    if (next) {
        for (const QDateTime &id : next->rule.ruleIds(next->rule.start, seriesHorizon(today)))
            targets.emplace(id.date(), id);
    }
    for (const OccurrenceLink &link : state.links) {
        if (link.recurrenceId < from)
            continue;
        const std::optional<Appointment> row = rowOf(state, link.rowKey);
        OccurrenceState actual = state.actualState(link);
        if (edited && link.recurrenceId == *edited)
            actual = OccurrenceState::Regular;
        auto target = targets.find(link.recurrenceId.date());
        // The occurrence the user moved to another day is the new series' first.
        if (target == targets.end() && edited && link.recurrenceId == *edited && next)
            target = targets.find(next->rule.start.date());
        // A regular occurrence with no match loses its row; a changed one keeps its row as a plain
        // appointment; in both cases the link goes.
        if (target == targets.end()) {
            if (actual == OccurrenceState::Regular && row)
                change.appointments.push_back({ row, std::nullopt });
            change.links.push_back({ link, std::nullopt });
            continue;
        }
        // The link moves to the new series' key and id; an exception keeps its own row key and
        // state.
        OccurrenceLink now { next->key, target->second, row ? row->key : QString(), actual };
        if (actual == OccurrenceState::Regular) {
            Appointment after = next->occurrence(target->second);
            after.key = row ? row->key : newKey();
            if (row) {
                after.image = row->image;
                after.caption = row->caption;
            }
            // A row that already matches the new series is not rewritten.
            if (!row || !next->makes(*row, target->second))
                change.appointments.push_back({ row, after });
            now.rowKey = after.key;
        }
        if (now != link)
            change.links.push_back({ link, now });
        // Erasing the target means each day is claimed by only one link; days left over become new
        // rows below.
        targets.erase(target);
    }
    // targets is only filled when next is set, so *next is valid here.
    for (const auto &[date, id] : targets)
        insertOccurrence(change, *next, id, newKey);
    return change;
}

SeriesChange planDeleteFrom(const SeriesState &state, const QDateTime &from)
{
    SeriesChange change;
    const std::optional<Series> ended = endBefore(state, from, change);
    if (!ended)
        change.series.push_back({ state.series, std::nullopt });
    else if (*ended != state.series)
        change.series.push_back({ state.series, ended });
    for (const OccurrenceLink &link : state.links) {
        if (link.recurrenceId < from)
            continue;
        // Unlike planDeleteOne, links are removed outright, not kept as Deleted.
        if (const std::optional<Appointment> row = rowOf(state, link.rowKey))
            change.appointments.push_back({ row, std::nullopt });
        change.links.push_back({ link, std::nullopt });
    }
    return change;
}

SeriesChange planExtend(
    const Series &series, const std::vector<QDateTime> &existing, const QDate &today, const KeyMaker &newKey)
{
    SeriesChange change;
    // A series with no nextDue is fully made; nothing is written, not even the series row.
    if (!series.nextDue)
        return change;
    const QDateTime horizon = seriesHorizon(today);
    // Ids that are already linked are skipped, so a second run for the same horizon adds no
    // duplicates.
    const std::set<QDateTime> linked(existing.begin(), existing.end());
    for (const QDateTime &id : series.rule.ruleIds(*series.nextDue, horizon)) {
        if (!linked.contains(id))
            insertOccurrence(change, series, id, newKey);
    }
    Series extended = series;
    // nextDue moves past the horizon, and the series row is updated even when no rows were added.
    extended.nextDue = series.rule.nextRuleId(horizon);
    change.series.push_back({ series, extended });
    return change;
}
