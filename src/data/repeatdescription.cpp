/*
 * Builds the short tooltip text for a series, and the ordinal and weekday phrases it uses.
 * describeRepeat spells the choice out with explicitChoice and joins up to three parts with ", ":
 * how often, on which day, and when it ends. Empty parts are left out. Every word comes from the
 * RepeatTexts lookup by number, so the language follows the text table. Month names and dates come
 * from the regional settings instead.
 */
#include "repeatdescription.h"

#include "platform/regionalsettings.h"

#include <QStringList>

namespace {

// The texts of the weekdays, Monday first, as the opening hours name them.
constexpr int mondayText = 28;

QString weekdayName(int weekday, const RepeatTexts &texts)
{
    // Weekday 1 takes mondayText itself and each later weekday takes the next text. The name is
    // lower-cased because it stands mid-sentence.
    return texts(mondayText + weekday - 1).toLower();
}

QString everyText(const RepeatChoice &c, const RepeatTexts &texts)
{
    using F = RepeatChoice::Frequency;
    // Intervals of 0 and 1 both read as "every".
    const bool each = c.interval <= 1;
    int number = 0;
    switch (c.frequency) {
    case F::Daily:
        number = each ? RepeatText::EveryDay : RepeatText::EveryNthDay;
        break;
    case F::Weekly:
        number = each ? RepeatText::EveryWeek : RepeatText::EveryNthWeek;
        break;
    case F::Monthly:
        number = each ? RepeatText::EveryMonth : RepeatText::EveryNthMonth;
        break;
    case F::Yearly:
        number = each ? RepeatText::EveryYear : RepeatText::EveryNthYear;
        break;
    }
    // Example: weekly with interval 2 takes EveryNthWeek with "2." filled in: "hver 2. uge".
    return each ? texts(number) : texts(number).arg(ordinalNumber(c.interval, texts));
}

// "mandag, onsdag og fredag"
QString weekdayList(const QList<int> &weekdays, const RepeatTexts &texts)
{
    QStringList names;
    for (const int day : weekdays)
        names << weekdayName(day, texts);
    // No names give "", and one name is returned alone.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    // Example: Monday, Wednesday and Friday give "mandag, onsdag" + " og " + "fredag".
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + texts(RepeatText::And) + QLatin1Char(' ')
        + last;
}

QString onText(
    const RepeatChoice &c, const QDate &first, const RegionalSettings &regional, const RepeatTexts &texts)
{
    using F = RepeatChoice::Frequency;
    switch (c.frequency) {
    case F::Daily:
        return QString();
    case F::Weekly:
        return weekdayList(c.weekdays, texts);
    case F::Monthly:
        switch (c.monthDay) {
        case RepeatChoice::MonthDay::Date:
            return texts(RepeatText::OnDay).arg(ordinalNumber(c.dayOfMonth, texts));
        case RepeatChoice::MonthDay::LastDay:
            return texts(RepeatText::LastDay);
        case RepeatChoice::MonthDay::Weekday:
            return weekdayInMonthText(c.weekPosition, c.weekday, texts);
        }
        break;
    case F::Yearly:
        // A yearly series names the first date's day and month: 15 March gives "den 15. marts".
        return texts(RepeatText::OnDay).arg(ordinalNumber(first.day(), texts)) + QLatin1Char(' ')
            + regional.locale.monthName(first.month(), QLocale::LongFormat).toLower();
    }
    return QString();
}

QString endText(const RepeatChoice &c, const RegionalSettings &regional, const RepeatTexts &texts)
{
    switch (c.end) {
    case RepeatChoice::End::Never:
        break;
    case RepeatChoice::End::AfterCount:
        // A count of 1 takes the singular text.
        return texts(c.count == 1 ? RepeatText::OneTime : RepeatText::Times).arg(c.count);
    case RepeatChoice::End::Until:
        return texts(RepeatText::UntilDate).arg(regional.formatShortDate(c.until));
    }
    return QString();
}

} // namespace

QString ordinalNumber(int n, const RepeatTexts &texts)
{
    const int lastTwo = n % 100;
    // Example: 1, 2, 21 and 22 take OrdinalOneTwo, while 11, 12 and 112 take Ordinal because their
    // last two digits are 11 or 12.
    const bool oneTwo = (n % 10 == 1 || n % 10 == 2) && lastTwo != 11 && lastTwo != 12;
    return texts(oneTwo ? RepeatText::OrdinalOneTwo : RepeatText::Ordinal).arg(n);
}

QString weekdayInMonthText(int position, int weekday, const RepeatTexts &texts)
{
    // Any negative position reads as the last such weekday of the month.
    if (position < 0)
        return texts(RepeatText::LastWeekday).arg(weekdayName(weekday, texts));
    return ordinalNumber(position, texts) + QLatin1Char(' ') + weekdayName(weekday, texts);
}

QString describeRepeat(const RepeatChoice &choice, const QDate &firstDate, const RegionalSettings &regional,
    const RepeatTexts &texts)
{
    if (choice.preset == RepeatChoice::Preset::None)
        return QString();
    // Spelt out first, so a preset's weekday and day of the month from firstDate appear in the
    // text.
    const RepeatChoice c = explicitChoice(choice, firstDate);
    QStringList parts { everyText(c, texts) };
    for (const QString &part : { onText(c, firstDate, regional, texts), endText(c, regional, texts) }) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}
