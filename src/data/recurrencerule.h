#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// A repeating booking's rule in iCalendar's form (RFC 5545), so that calendars outside the
// planner carry it unchanged: the RRULE value ("FREQ=WEEKLY;INTERVAL=2;BYDAY=TU"), its DTSTART
// and the occurrences that no longer follow it. DTSTART is a wall-clock time with no time zone
// (a floating time, platform/wallclock.h): a weekly 10:00 booking stays at 10:00 when the clocks
// change. Occurrences are named by their RECURRENCE-ID, the start the rule gives them.
struct RecurrenceRule
{
    QString rrule; // without the "RRULE:" name
    QDateTime start; // DTSTART
    // EXDATE: occurrences deleted one by one.
    QList<QDateTime> exdates;
    // Occurrences changed one by one: RECURRENCE-ID to the key of the Schedules row that holds the
    // changed occurrence.
    QMap<QDateTime, QString> changed;

    bool operator==(const RecurrenceRule &) const = default;

    // A rule the planner can keep: libical reads the RRULE, its frequency is daily or longer and
    // it names no hour, minute or second, so that it gives at most one occurrence a day, at
    // DTSTART's time of day; and DTSTART is a valid time.
    bool isValid() const;

    // The RECURRENCE-IDs from `from` (included) to `before` (not included), in order, EXDATEs left
    // out; an invalid rule gives none. The rule's own occurrences only: DTSTART counts only when
    // the rule gives it, as libical's iterator does.
    QList<QDateTime> recurrenceIds(const QDateTime &from, const QDateTime &before) const;

    // The same with the EXDATEs kept, as COUNT counts them.
    QList<QDateTime> ruleIds(const QDateTime &from, const QDateTime &before) const;

    // The rule's first occurrence at or after `from`, EXDATEs kept; none when it has ended.
    std::optional<QDateTime> nextRuleId(const QDateTime &from) const;

private:
    // The rule's occurrences from `from` on, before `before`, at most `limit` of them.
    QList<QDateTime> walk(const QDateTime &from, const QDateTime &before, qsizetype limit) const;
};

// The UNTIL value of a rule that ends with the given day included: its last second, floating
// ("20270630T235959").
QString untilEndOf(const QDate &day);

// The RRULE with its COUNT and UNTIL parts taken out and `end` ("COUNT=3", "UNTIL=...", or
// nothing) put at its end.
QString withRuleEnd(const QString &rrule, const QString &end);
