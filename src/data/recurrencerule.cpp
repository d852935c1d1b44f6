/*
 * Walks a series' RRULE with libical from its DTSTART, giving each occurrence's recurrence id as a
 * UTC-marked date-time, and edits the rule's end. parseRule decides which rules the planner keeps;
 * walk serves ruleIds, nextRuleId and recurrenceIds, the last of which drops the exdates.
 */
#include "recurrencerule.h"

#include "ical/icaltime.h"

#include <QStringList>
#include <libical/ical.h>
#include <limits>

namespace {

QDateTime fromIcal(const icaltimetype &t)
{
    // The fields are taken as they stand and only marked UTC; no zone conversion happens.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

bool namesTimeOfDay(const icalrecurrencetype &r)
{
    // libical fills an unused BY array with ICAL_RECURRENCE_ARRAY_MAX, so any other first element
    // means that part was given.
    return r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX
        || r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The parsed rule, or none when libical refuses it or the planner cannot keep it.
bool parseRule(const QString &text, icalrecurrencetype &rule)
{
    // Cleared before, so an error left by an earlier call does not fail this rule, and after, so
    // this rule's error does not reach the next caller.
    icalerror_clear_errno();
    rule = icalrecurrencetype_from_string(text.toLatin1().constData());
    const bool read = !text.isEmpty() && icalerrno == ICAL_NO_ERROR && rule.freq != ICAL_NO_RECURRENCE;
    icalerror_clear_errno();
    if (!read)
        return false;
    const bool daily = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE
        || rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;
    // Only day-based frequencies without a time of day or RSCALE are kept, so FREQ=HOURLY, a rule
    // with BYHOUR=9 or an RSCALE rule is refused.
    return daily && !namesTimeOfDay(rule) && rule.rscale == nullptr;
}

// A rule that never gives another occurrence (the 30th of February every year) would have the
// iterator search on; libical stops such a search itself, and this bounds it besides.
constexpr int maximumSteps = 100000;

} // namespace

bool RecurrenceRule::isValid() const
{
    icalrecurrencetype rule;
    return start.isValid() && parseRule(rrule, rule);
}

QList<QDateTime> RecurrenceRule::ruleIds(const QDateTime &from, const QDateTime &before) const
{
    return walk(from, before, std::numeric_limits<qsizetype>::max());
}

std::optional<QDateTime> RecurrenceRule::nextRuleId(const QDateTime &from) const
{
    // The last date QDateTime and libical both handle.
    const QList<QDateTime> ids = walk(from, QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC), 1);
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

QList<QDateTime> RecurrenceRule::walk(const QDateTime &from, const QDateTime &before, qsizetype limit) const
{
    QList<QDateTime> ids;
    icalrecurrencetype rule;
    if (!start.isValid() || !parseRule(rrule, rule))
        return ids;
    icalrecur_iterator *it = icalrecur_iterator_new(rule, toIcalTime(start));
    icalerror_clear_errno();
    if (!it)
        return ids;
    // Always from DTSTART: COUNT and INTERVAL are counted from there.
    for (int step = 0; step < maximumSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next))
            break;
        const QDateTime id = fromIcal(next);
        if (id >= before)
            break;
        if (id >= from)
            ids << id;
        // The limit counts only kept ids, while maximumSteps counts every step from DTSTART, those
        // before `from` included.
        if (ids.size() >= limit)
            break;
    }
    icalrecur_iterator_free(it);
    return ids;
}

QList<QDateTime> RecurrenceRule::recurrenceIds(const QDateTime &from, const QDateTime &before) const
{
    QList<QDateTime> ids = ruleIds(from, before);
    if (!exdates.isEmpty())
        ids.removeIf([this](const QDateTime &id) { return exdates.contains(id); });
    return ids;
}

QString untilEndOf(const QDate &day)
{
    // The day's last second, written without a zone.
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
}

QString withRuleEnd(const QString &rrule, const QString &end)
{
    QStringList parts = rrule.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    parts.removeIf([](const QString &part) {
        return part.startsWith(QLatin1String("COUNT="), Qt::CaseInsensitive)
            || part.startsWith(QLatin1String("UNTIL="), Qt::CaseInsensitive);
    });
    // COUNT and UNTIL are dropped either way: FREQ=WEEKLY;COUNT=5 with end UNTIL=X gives
    // FREQ=WEEKLY;UNTIL=X, and with an empty end gives FREQ=WEEKLY, a rule without end.
    if (!end.isEmpty())
        parts << end;
    return parts.join(QLatin1Char(';'));
}
