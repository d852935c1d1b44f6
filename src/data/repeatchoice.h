#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the appointment dialog offers under "Gentag:", as one value: a preset ("Ingen", "Hver
// dag", "Hver uge", "Hver anden uge", "Hver måned", "Hvert år") or "Andet..." with any interval,
// chosen weekdays, a monthly day, last day or weekday of the month; and an end ("Aldrig",
// "Efter N gange", "Til og med DATO").
struct RepeatChoice
{
    enum class Preset
    {
        None, // "Ingen": no series
        Daily,
        Weekly,
        EveryOtherWeek,
        Monthly,
        Yearly,
        Custom, // "Andet..."
    };
    enum class Frequency
    {
        Daily,
        Weekly,
        Monthly,
        Yearly,
    };
    // How a monthly custom rule picks its day.
    enum class MonthDay
    {
        Date, // on day `dayOfMonth`; months without it are skipped
        LastDay, // "sidste dag"
        Weekday, // the `weekPosition`th `weekday` ("2. tirsdag"), -1 the last ("sidste fredag")
    };
    enum class End
    {
        Never, // "Aldrig"
        AfterCount, // "Efter N gange"
        Until, // "Til og med DATO": that day included
    };

    Preset preset = Preset::None;
    // The rest of the rule, read with Preset::Custom only.
    Frequency frequency = Frequency::Weekly;
    int interval = 1;
    QList<int> weekdays; // weekly: 1 Monday .. 7 Sunday; empty: the first date's weekday
    MonthDay monthDay = MonthDay::Date;
    int dayOfMonth = 0; // MonthDay::Date; 0: the first date's day
    int weekPosition = 1; // MonthDay::Weekday: 1 to 5, or -1 for the last
    int weekday = 1; // MonthDay::Weekday
    End end = End::Never;
    int count = 1; // End::AfterCount
    QDate until; // End::Until

    bool operator==(const RepeatChoice &) const = default;
};

// The RRULE for a choice whose first occurrence is on `firstDate`; empty for "Ingen". Presets
// give the shortest rule ("FREQ=WEEKLY;INTERVAL=2"): the weekday or day of the month then
// comes from DTSTART.
QString ruleFromChoice(const RepeatChoice &choice, const QDate &firstDate);

// The choice that gives this RRULE from DTSTART `firstStart`, for editing a series: a preset
// when one gives the same occurrences, else "Andet..." with every field filled. Empty RRULE:
// "Ingen". None when the dialog cannot show the rule (one read from a calendar file with parts it
// does not offer). An UNTIL becomes the last day an occurrence can fall on.
std::optional<RepeatChoice> choiceFromRule(const QString &rrule, const QDateTime &firstStart);

// A preset spelt out as "Andet..." would show it (the weekday, the day of the month and the
// interval filled in from `firstDate`), so that the dialog can open "Andet..." on it. A custom
// choice gets its blanks filled the same way; "Ingen" stays as it is.
RepeatChoice explicitChoice(const RepeatChoice &choice, const QDate &firstDate);
