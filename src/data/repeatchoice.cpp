/*
 * Converts between the dialog's RepeatChoice and an RRULE string, in both directions.
 * ruleFromChoice writes a bare FREQ (and INTERVAL) for a preset. For "Andet..." it first spells
 * the choice out with explicitChoice, then adds FREQ, INTERVAL, BYDAY or BYMONTHDAY, and the end
 * part. choiceFromRule goes the other way: it checks the rule with RecurrenceRule::isValid, lets
 * libical parse it, maps the parsed fields back with customChoice, and asks presetOf whether a
 * preset gives the same occurrences. Both directions take what a preset leaves out, the weekday or
 * day of the month, from the first occurrence's date.
 */
#include "repeatchoice.h"

#include "recurrencerule.h"

#include <QStringList>
#include <algorithm>
#include <libical/ical.h>

namespace {

// Indexed by the planner's weekday minus one, so Monday 1 gives "MO" and Sunday 7 gives "SU".
const char *const weekdayCodes[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };

QString dayCode(int weekday)
{
    // Precondition: weekday lies in 1..7, the planner's Monday-first numbering.
    return QString::fromLatin1(weekdayCodes[weekday - 1]);
}

QString frequencyName(RepeatChoice::Frequency frequency)
{
    switch (frequency) {
    case RepeatChoice::Frequency::Daily:
        return QStringLiteral("DAILY");
    case RepeatChoice::Frequency::Weekly:
        return QStringLiteral("WEEKLY");
    case RepeatChoice::Frequency::Monthly:
        return QStringLiteral("MONTHLY");
    case RepeatChoice::Frequency::Yearly:
        break;
    }
    // Yearly breaks out of the switch to this return.
    return QStringLiteral("YEARLY");
}

QString endPart(const RepeatChoice &choice)
{
    switch (choice.end) {
    case RepeatChoice::End::AfterCount:
        // A count below 1 is written as COUNT=1, so the rule written here never asks for zero
        // occurrences.
        return QStringLiteral("COUNT=%1").arg(std::max(1, choice.count));
    case RepeatChoice::End::Until:
        // untilEndOf gives the chosen day's last second, so an occurrence on that day is included
        // at any time of day.
        return QStringLiteral("UNTIL=") + untilEndOf(choice.until);
    case RepeatChoice::End::Never:
        break;
    }
    // Never gives an empty part, which ruleFromChoice leaves out of the rule.
    return QString();
}

bool isEmptyList(const short *list)
{
    // The code treats ICAL_RECURRENCE_ARRAY_MAX as the end marker of a BY* list, so a list with
    // that marker in its first slot is empty.
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

int listSize(const short *list, int size)
{
    int n = 0;
    // Counts entries up to the first end marker, stopping at `size` for a list that fills the
    // whole array.
    while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// libical numbers Sunday 1 .. Saturday 7; the planner Monday 1 .. Sunday 7.
int weekdayOf(short byDay)
{
    const int ical = int(icalrecurrencetype_day_day_of_week(byDay));
    // Example: libical's Sunday 1 becomes 7, Monday 2 becomes 1, and Saturday 7 becomes 6.
    return ical == 1 ? 7 : ical - 1;
}

// The choice libical's reading of the rule gives, all fields filled; none for parts the dialog
// does not offer.
std::optional<RepeatChoice> customChoice(const icalrecurrencetype &r, const QDateTime &firstStart)
{
    // BYYEARDAY, BYWEEKNO, BYSETPOS and BYMONTH have no control in the dialog, so a rule that uses
    // any of them cannot be shown.
    if (!isEmptyList(r.by_year_day) || !isEmptyList(r.by_week_no) || !isEmptyList(r.by_set_pos)
        || !isEmptyList(r.by_month))
        return std::nullopt;
    const QDate first = firstStart.date();
    RepeatChoice c;
    c.preset = RepeatChoice::Preset::Custom;
    c.interval = r.interval;
    // Entries of BYDAY and of BYMONTHDAY, each counted up to its end marker.
    const int days = listSize(r.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        // Daily and yearly choices hold no day list, so a BYDAY or BYMONTHDAY here would be lost
        // in the dialog.
        if (days > 0 || monthDays > 0)
            return std::nullopt;
        c.frequency = r.freq == ICAL_DAILY_RECURRENCE ? RepeatChoice::Frequency::Daily
                                                      : RepeatChoice::Frequency::Yearly;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (monthDays > 0)
            return std::nullopt;
        c.frequency = RepeatChoice::Frequency::Weekly;
        for (int i = 0; i < days; ++i) {
            // A weekday with a position, such as "2TU", has no place among the weekly weekday
            // boxes.
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return std::nullopt;
            c.weekdays << weekdayOf(r.by_day[i]);
        }
        // The week starts on Monday here; another start matters only every other week or more,
        // on more than one day.
        if (r.week_start != ICAL_MONDAY_WEEKDAY && r.interval > 1 && days > 1)
            return std::nullopt;
        if (c.weekdays.isEmpty())
            c.weekdays << first.dayOfWeek();
        std::sort(c.weekdays.begin(), c.weekdays.end());
        // Sorted and made unique, so "BYDAY=WE,MO,MO" shows as Monday and Wednesday, the order
        // ruleFromChoice writes.
        c.weekdays.erase(std::unique(c.weekdays.begin(), c.weekdays.end()), c.weekdays.end());
        break;
    case ICAL_MONTHLY_RECURRENCE:
        c.frequency = RepeatChoice::Frequency::Monthly;
        // The dialog picks one monthly day, so a rule with two or more BYDAY and BYMONTHDAY
        // entries together is refused.
        if (days + monthDays > 1)
            return std::nullopt;
        c.monthDay = RepeatChoice::MonthDay::Date;
        if (days + monthDays == 0)
            c.dayOfMonth = first.day();
        if (monthDays == 1) {
            const int day = r.by_month_day[0];
            // -1 is the month's last day; other negative days, counted from the month's end, have
            // no control and are refused.
            if (day == -1)
                c.monthDay = RepeatChoice::MonthDay::LastDay;
            else if (day >= 1)
                c.dayOfMonth = day;
            else
                return std::nullopt;
        } else if (days == 1) {
            const int position = icalrecurrencetype_day_position(r.by_day[0]);
            // The dialog offers positions 1 to 5 and -1. Position 0, a weekday with no position,
            // cannot be shown as a monthly weekday.
            if (position == 0 || position < -1 || position > 5)
                return std::nullopt;
            c.monthDay = RepeatChoice::MonthDay::Weekday;
            c.weekPosition = position;
            c.weekday = weekdayOf(r.by_day[0]);
        }
        break;
    default:
        return std::nullopt;
    }
    // Checked before UNTIL, so a positive count decides the end.
    if (r.count > 0) {
        c.end = RepeatChoice::End::AfterCount;
        c.count = r.count;
    } else if (!icaltime_is_null_time(r.until)) {
        c.end = RepeatChoice::End::Until;
        // The last day an occurrence at DTSTART's time of day can fall on.
        const QDate day(r.until.year, r.until.month, r.until.day);
        const QTime time
            = r.until.is_date ? QTime(0, 0) : QTime(r.until.hour, r.until.minute, r.until.second);
        // Example: with DTSTART at 10:00, UNTIL=20270630T235959 gives 30 June.
        // UNTIL=20270630T090000 is before that day's 10:00, so it gives 29 June. A date-only UNTIL
        // counts as 00:00, which gives the day before unless DTSTART is at 00:00.
        c.until = time >= firstStart.time() ? day : day.addDays(-1);
    }
    return c;
}

// The preset that gives the same occurrences as this spelt-out choice, if one does.
RepeatChoice::Preset presetOf(const RepeatChoice &c, const QDate &first)
{
    using F = RepeatChoice::Frequency;
    // True only when exactly one weekday is ticked and it is the first date's weekday.
    const bool sameWeekday = c.weekdays == QList<int> { first.dayOfWeek() };
    switch (c.frequency) {
    case F::Daily:
        return c.interval == 1 ? RepeatChoice::Preset::Daily : RepeatChoice::Preset::Custom;
    case F::Weekly:
        if (sameWeekday && c.interval == 1)
            return RepeatChoice::Preset::Weekly;
        return sameWeekday && c.interval == 2 ? RepeatChoice::Preset::EveryOtherWeek
                                              : RepeatChoice::Preset::Custom;
    case F::Monthly:
        // A monthly preset repeats on the first date's day. A last day, a weekday in the month, or
        // another date stays custom.
        return c.interval == 1 && c.monthDay == RepeatChoice::MonthDay::Date && c.dayOfMonth == first.day()
            ? RepeatChoice::Preset::Monthly
            : RepeatChoice::Preset::Custom;
    case F::Yearly:
        break;
    }
    // A yearly choice holds no day fields, since customChoice refuses BYDAY and BYMONTHDAY for it;
    // the date then comes from DTSTART.
    return c.interval == 1 ? RepeatChoice::Preset::Yearly : RepeatChoice::Preset::Custom;
}

} // namespace

RepeatChoice explicitChoice(const RepeatChoice &choice, const QDate &firstDate)
{
    using P = RepeatChoice::Preset;
    using F = RepeatChoice::Frequency;
    RepeatChoice c = choice;
    switch (choice.preset) {
    case P::None:
        // "Ingen" comes back untouched, preset None, so callers still see that there is no series.
        return choice;
    case P::Daily:
        c.frequency = F::Daily;
        c.interval = 1;
        break;
    case P::Weekly:
    case P::EveryOtherWeek:
        c.frequency = F::Weekly;
        c.interval = choice.preset == P::Weekly ? 1 : 2;
        c.weekdays = { firstDate.dayOfWeek() };
        break;
    case P::Monthly:
        c.frequency = F::Monthly;
        c.interval = 1;
        c.monthDay = RepeatChoice::MonthDay::Date;
        c.dayOfMonth = firstDate.day();
        break;
    case P::Yearly:
        c.frequency = F::Yearly;
        c.interval = 1;
        break;
    case P::Custom:
        break;
    }
    // From here the result is custom, whatever preset came in, with its blanks filled below.
    c.preset = P::Custom;
    // An interval of 0 or less becomes 1.
    c.interval = std::max(1, c.interval);
    if (c.frequency == F::Weekly && c.weekdays.isEmpty())
        c.weekdays = { firstDate.dayOfWeek() };
    // dayOfMonth 0 stands for the first date's day. A first date of 31 January fills in 31.
    if (c.frequency == F::Monthly && c.monthDay == RepeatChoice::MonthDay::Date && c.dayOfMonth == 0)
        c.dayOfMonth = firstDate.day();
    return c;
}

QString ruleFromChoice(const RepeatChoice &choice, const QDate &firstDate)
{
    using P = RepeatChoice::Preset;
    QStringList parts;
    switch (choice.preset) {
    case P::None:
        // "Ingen" gives an empty rule, and the choice's end is ignored.
        return QString();
    case P::Daily:
        parts << QStringLiteral("FREQ=DAILY");
        break;
    case P::Weekly:
        parts << QStringLiteral("FREQ=WEEKLY");
        break;
    case P::EveryOtherWeek:
        // Presets write no BYDAY or BYMONTHDAY: the weekday or date comes from DTSTART.
        parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("INTERVAL=2");
        break;
    case P::Monthly:
        parts << QStringLiteral("FREQ=MONTHLY");
        break;
    case P::Yearly:
        parts << QStringLiteral("FREQ=YEARLY");
        break;
    case P::Custom: {
        // Spelt out first, so a custom weekly choice with no weekdays still gets BYDAY for the
        // first date's weekday.
        const RepeatChoice c = explicitChoice(choice, firstDate);
        parts << QStringLiteral("FREQ=") + frequencyName(c.frequency);
        // INTERVAL=1 is left out to keep the rule short.
        if (c.interval > 1)
            parts << QStringLiteral("INTERVAL=%1").arg(c.interval);
        if (c.frequency == RepeatChoice::Frequency::Weekly) {
            QList<int> days = c.weekdays;
            // Example: weekdays {5, 2} give "BYDAY=TU,FR".
            std::sort(days.begin(), days.end());
            QStringList codes;
            for (const int day : days)
                codes << dayCode(day);
            parts << QStringLiteral("BYDAY=") + codes.join(QLatin1Char(','));
        } else if (c.frequency == RepeatChoice::Frequency::Monthly) {
            switch (c.monthDay) {
            case RepeatChoice::MonthDay::Date:
                parts << QStringLiteral("BYMONTHDAY=%1").arg(c.dayOfMonth);
                break;
            case RepeatChoice::MonthDay::LastDay:
                parts << QStringLiteral("BYMONTHDAY=-1");
                break;
            case RepeatChoice::MonthDay::Weekday:
                // Example: position 2 with weekday 2 gives "BYDAY=2TU"; position -1 with weekday 5
                // gives "BYDAY=-1FR".
                parts << QStringLiteral("BYDAY=%1%2").arg(c.weekPosition).arg(dayCode(c.weekday));
                break;
            }
        }
        break;
    }
    }
    // Taken from the choice as passed, so presets keep their end too, as in
    // "FREQ=WEEKLY;INTERVAL=2;COUNT=5".
    const QString end = endPart(choice);
    if (!end.isEmpty())
        parts << end;
    return parts.join(QLatin1Char(';'));
}

std::optional<RepeatChoice> choiceFromRule(const QString &rrule, const QDateTime &firstStart)
{
    if (rrule.isEmpty())
        return RepeatChoice {};
    // This refuses rules that libical cannot read, rules more often than daily, and rules naming
    // an hour, minute or second, before customChoice sees the parsed fields.
    if (!RecurrenceRule { rrule, firstStart, {}, {} }.isValid())
        return std::nullopt;
    const icalrecurrencetype r = icalrecurrencetype_from_string(rrule.toLatin1().constData());
    // Resets libical's error number, which the parse may have set, so it does not carry over to
    // later libical calls.
    icalerror_clear_errno();
    const std::optional<RepeatChoice> c = customChoice(r, firstStart);
    if (!c)
        return std::nullopt;
    const RepeatChoice::Preset preset = presetOf(*c, firstStart.date());
    // No preset matches, so the fully filled custom choice is returned as customChoice built it.
    if (preset == RepeatChoice::Preset::Custom)
        return c;
    // A preset keeps only its end: the rest comes from DTSTART.
    RepeatChoice plain;
    plain.preset = preset;
    plain.end = c->end;
    plain.count = c->count;
    plain.until = c->until;
    return plain;
}
