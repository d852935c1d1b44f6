/*
 * Tests the conversion between a RepeatChoice, the set of fields a repeat dialog edits, and an
 * RRULE string in both directions, and the text describeRepeat builds for a choice. The helpers in
 * the anonymous namespace build choices one field at a time. ruleFromChoice writes a rule and
 * reads it back, and the result must be the same choice or the preset it amounts to.
 * choiceFromRule reads rules written in other orders or forms, and unshownRules lists rules it
 * must refuse. description compares the wording per language. Nearly every row uses the same first
 * date, a Tuesday the 16th, so weekday and day-of-month defaults come from it.
 */
#include "data/defaulttexts.h"
#include "data/repeatchoice.h"
#include "data/repeatdescription.h"
#include "platform/regionalsettings.h"
#include "platform/wallclock.h"

#include <QTest>

// Lets QTest data columns hold a RepeatChoice, so addColumn and QFETCH can pass whole choices
// between the data slots and the tests.
Q_DECLARE_METATYPE(RepeatChoice)

namespace {

using P = RepeatChoice::Preset;
using F = RepeatChoice::Frequency;
using E = RepeatChoice::End;

// count defaults to 1 and until to a null QDate even when end is Never, because expected values
// built here must equal what choiceFromRule returns for a rule with no COUNT or UNTIL.
RepeatChoice preset(P p, E end = E::Never, int count = 1, QDate until = {})
{
    RepeatChoice c;
    c.preset = p;
    c.end = end;
    c.count = count;
    c.until = until;
    return c;
}

// Sets only preset, frequency and interval. Every other field keeps the value a
// default-constructed RepeatChoice has, which the rows below rely on when they compare.
RepeatChoice custom(F frequency, int interval)
{
    RepeatChoice c;
    c.preset = P::Custom;
    c.frequency = frequency;
    c.interval = interval;
    return c;
}

// Weekdays are numbered from Monday as 1 to Sunday as 7, as the rows show: { 1, 3, 5 } is written
// BYDAY=MO,WE,FR, and 7 is described as søndag.
RepeatChoice weekly(int interval, QList<int> weekdays)
{
    RepeatChoice c = custom(F::Weekly, interval);
    c.weekdays = weekdays;
    return c;
}

// The day is stored as given. The row using 31 expects BYMONTHDAY=31 even though some months are
// shorter.
RepeatChoice monthlyOnDate(int interval, int day)
{
    RepeatChoice c = custom(F::Monthly, interval);
    c.dayOfMonth = day;
    return c;
}

// LastDay is written and read as BYMONTHDAY=-1. It is the only negative month day the reader
// accepts; -3 is refused in unshownRules.
RepeatChoice monthlyLastDay()
{
    RepeatChoice c = custom(F::Monthly, 1);
    c.monthDay = RepeatChoice::MonthDay::LastDay;
    return c;
}

// A positive position counts from the start of the month and -1 means the last one. For example,
// (2, 2) gives BYDAY=2TU and (-1, 5) gives BYDAY=-1FR.
RepeatChoice monthlyOnWeekday(int position, int weekday)
{
    RepeatChoice c = custom(F::Monthly, 1);
    c.monthDay = RepeatChoice::MonthDay::Weekday;
    c.weekPosition = position;
    c.weekday = weekday;
    return c;
}

// Takes the choice by value and returns the changed copy, so a helper's result can be given an end
// inline without touching any other field.
RepeatChoice ending(RepeatChoice c, E end, int count = 1, QDate until = {})
{
    c.end = end;
    c.count = count;
    c.until = until;
    return c;
}

// Returns a callable that scans defaultTexts() for the pair of language and number on every call,
// and gives an empty QString when no entry matches. textsInEveryLanguage treats that empty result
// as a missing text. The language is captured by value so the callable outlives this call.
RepeatTexts textsOf(int language)
{
    return [language](int number) {
        for (const DefaultText &t : defaultTexts()) {
            if (t.language == language && t.number == number)
                return t.text;
        }
        return QString();
    };
}

// Tuesday 16 June 2026.
const QDate tuesday(2026, 6, 16);

} // namespace

class TestRepeatChoice : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each *_data slot first to build the rows, then runs the matching slot once per
    // row.
    void ruleFromChoice_data();
    void ruleFromChoice();
    void choiceFromRule_data();
    void choiceFromRule();
    void unshownRules_data();
    void unshownRules();
    void description_data();
    void description();
    void textsInEveryLanguage();
};

void TestRepeatChoice::ruleFromChoice_data()
{
    QTest::addColumn<RepeatChoice>("choice");
    QTest::addColumn<QString>("rrule");
    // What editing the series again shows: the same choice, or the preset it amounts to.
    QTest::addColumn<RepeatChoice>("readBack");

    // For these rows, reading the rule back must give exactly the choice that was written, so the
    // choice fills both columns.
    const auto row = [](const char *name, const RepeatChoice &c, const char *rule) {
        QTest::newRow(name) << c << QString::fromLatin1(rule) << c;
    };
    // None writes an empty rule, and choiceFromRule still has to read the empty string back as the
    // None preset.
    row("Ingen", preset(P::None), "");
    row("Hver dag", preset(P::Daily), "FREQ=DAILY");
    row("Hver uge", preset(P::Weekly), "FREQ=WEEKLY");
    row("Hver anden uge", preset(P::EveryOtherWeek), "FREQ=WEEKLY;INTERVAL=2");
    row("Hver måned", preset(P::Monthly), "FREQ=MONTHLY");
    row("Hvert år", preset(P::Yearly), "FREQ=YEARLY");
    row("Efter 8 gange", preset(P::Weekly, E::AfterCount, 8), "FREQ=WEEKLY;COUNT=8");
    // UNTIL is written as the last second of the chosen day, so an occurrence at any time on 30
    // June 2027 is still included.
    row("Til og med 30-06-2027", preset(P::EveryOtherWeek, E::Until, 1, QDate(2027, 6, 30)),
        "FREQ=WEEKLY;INTERVAL=2;UNTIL=20270630T235959");
    // Interval 1 is left out of the rule and any other interval is written as INTERVAL, as "every
    // third day" versus "Hver dag" shows.
    row("every third day", custom(F::Daily, 3), "FREQ=DAILY;INTERVAL=3");
    row("Monday, Wednesday and Friday", weekly(1, { 1, 3, 5 }), "FREQ=WEEKLY;BYDAY=MO,WE,FR");
    row("every third week on Tuesday and Thursday", weekly(3, { 2, 4 }),
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=TU,TH");
    row("monthly on the 31st", monthlyOnDate(1, 31), "FREQ=MONTHLY;BYMONTHDAY=31");
    row("every other month on the 16th", monthlyOnDate(2, 16), "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=16");
    row("sidste dag", monthlyLastDay(), "FREQ=MONTHLY;BYMONTHDAY=-1");
    row("2. tirsdag", monthlyOnWeekday(2, 2), "FREQ=MONTHLY;BYDAY=2TU");
    row("sidste fredag", monthlyOnWeekday(-1, 5), "FREQ=MONTHLY;BYDAY=-1FR");
    row("every 4 years", custom(F::Yearly, 4), "FREQ=YEARLY;INTERVAL=4");
    row("custom with an end", ending(weekly(1, { 1, 2 }), E::AfterCount, 10),
        "FREQ=WEEKLY;BYDAY=MO,TU;COUNT=10");

    // "Andet..." choices that amount to a preset come back as the preset.
    QTest::newRow("custom daily is Hver dag") << custom(F::Daily, 1) << "FREQ=DAILY" << preset(P::Daily);
    // Tuesday is weekday 2 and the first date is a Tuesday, so this choice reads back as the
    // Weekly preset even though BYDAY=TU is written out.
    QTest::newRow("custom weekly on the first date's weekday is Hver uge")
        << weekly(1, { 2 }) << "FREQ=WEEKLY;BYDAY=TU" << preset(P::Weekly);
    // The end carries over unchanged when the reader folds interval 2 on the first date's weekday
    // into the EveryOtherWeek preset.
    QTest::newRow("custom every other week on it is Hver anden uge")
        << ending(weekly(2, { 2 }), E::Until, 1, QDate(2027, 6, 30))
        << "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270630T235959"
        << preset(P::EveryOtherWeek, E::Until, 1, QDate(2027, 6, 30));
    // The first date is the 16th, so BYMONTHDAY=16 is the same as the plain Monthly preset.
    QTest::newRow("custom monthly on the first date's day is Hver måned")
        << monthlyOnDate(1, 16) << "FREQ=MONTHLY;BYMONTHDAY=16" << preset(P::Monthly);
    // An empty weekday list is filled with the first date's weekday, giving BYDAY=TU, which then
    // reads back as Weekly.
    QTest::newRow("custom blanks filled from the first date")
        << weekly(1, {}) << "FREQ=WEEKLY;BYDAY=TU" << preset(P::Weekly);
}

void TestRepeatChoice::ruleFromChoice()
{
    QFETCH(RepeatChoice, choice);
    QFETCH(QString, rrule);
    QFETCH(RepeatChoice, readBack);
    QCOMPARE(::ruleFromChoice(choice, tuesday), rrule);
    // The start is 10:00 on the first date. That time decides which day an UNTIL falls on when it
    // is read, and for the rules written above it does not move the day.
    const std::optional<RepeatChoice> back = ::choiceFromRule(rrule, wallClock(tuesday, QTime(10, 0)));
    QVERIFY(back);
    QCOMPARE(*back, readBack);
}

void TestRepeatChoice::choiceFromRule_data()
{
    QTest::addColumn<QString>("rrule");
    // An UNTIL's last day depends on the time of day the series starts, so each row supplies a
    // start time.
    QTest::addColumn<QTime>("startTime");
    QTest::addColumn<RepeatChoice>("expected");

    // Rules written elsewhere, in another order or form.
    QTest::newRow("parts in another order")
        << "BYDAY=TU;FREQ=WEEKLY;INTERVAL=2" << QTime(10, 0) << preset(P::EveryOtherWeek);
    // Lower-case names are accepted, and BYMONTHDAY=-1 becomes the LastDay choice rather than a
    // date.
    QTest::newRow("lower case") << "freq=monthly;bymonthday=-1" << QTime(10, 0) << monthlyLastDay();
    QTest::newRow("interval 1 written out") << "FREQ=DAILY;INTERVAL=1" << QTime(10, 0) << preset(P::Daily);
    QTest::newRow("weekdays in any order")
        << "FREQ=WEEKLY;BYDAY=FR,MO" << QTime(10, 0) << weekly(1, { 1, 5 });
    // With no BYDAY the series repeats only on the start date's weekday, so the week start cannot
    // change which days fall in the same week. The two-day form of this rule is refused in
    // unshownRules.
    QTest::newRow("week from Sunday on one day")
        << "FREQ=WEEKLY;INTERVAL=2;WKST=SU" << QTime(10, 0) << preset(P::EveryOtherWeek);
    // An UNTIL that is not the end of a day: the last day an occurrence at DTSTART's time falls on.
    QTest::newRow("until after the time of day") << "FREQ=DAILY;UNTIL=20260630T120000" << QTime(10, 0)
                                                 << preset(P::Daily, E::Until, 1, QDate(2026, 6, 30));
    // UNTIL includes its own instant, so an occurrence at exactly 10:00 on 30 June still happens.
    QTest::newRow("until at the time of day") << "FREQ=DAILY;UNTIL=20260630T100000" << QTime(10, 0)
                                              << preset(P::Daily, E::Until, 1, QDate(2026, 6, 30));
    // 09:59:59 comes before the 10:00 occurrence on the 30th, so the last day is the 29th.
    QTest::newRow("until before the time of day") << "FREQ=DAILY;UNTIL=20260630T095959" << QTime(10, 0)
                                                  << preset(P::Daily, E::Until, 1, QDate(2026, 6, 29));
    // A bare date is taken as midnight at the start of 30 June, which is before the 10:00 start,
    // so the last day is the 29th.
    QTest::newRow("until a bare date")
        << "FREQ=DAILY;UNTIL=20260630" << QTime(10, 0) << preset(P::Daily, E::Until, 1, QDate(2026, 6, 29));
    // With a start at midnight, the occurrence on the 30th falls exactly on the UNTIL instant and
    // is kept.
    QTest::newRow("until a bare date at midnight")
        << "FREQ=DAILY;UNTIL=20260630" << QTime(0, 0) << preset(P::Daily, E::Until, 1, QDate(2026, 6, 30));
}

void TestRepeatChoice::choiceFromRule()
{
    QFETCH(QString, rrule);
    QFETCH(QTime, startTime);
    QFETCH(RepeatChoice, expected);
    const std::optional<RepeatChoice> choice = ::choiceFromRule(rrule, wallClock(tuesday, startTime));
    QVERIFY(choice);
    QCOMPARE(*choice, expected);
}

void TestRepeatChoice::unshownRules_data()
{
    QTest::addColumn<QString>("rrule");
    QTest::newRow("not a rule") << "every week";
    QTest::newRow("hourly") << "FREQ=HOURLY";
    QTest::newRow("set position") << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2";
    QTest::newRow("by month") << "FREQ=YEARLY;BYMONTH=6,7";
    QTest::newRow("two month days") << "FREQ=MONTHLY;BYMONTHDAY=2,15";
    QTest::newRow("every Tuesday of the month") << "FREQ=MONTHLY;BYDAY=TU";
    QTest::newRow("third-to-last day") << "FREQ=MONTHLY;BYMONTHDAY=-3";
    QTest::newRow("daily on weekdays") << "FREQ=DAILY;BYDAY=MO,TU";
    // WKST=SU with two days and interval 2 changes which Tuesday and Thursday share a week, so it
    // cannot be shown as a plain every-other-week choice.
    QTest::newRow("every other week from Sunday on two days") << "FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH";
}

void TestRepeatChoice::unshownRules()
{
    QFETCH(QString, rrule);
    QVERIFY(!::choiceFromRule(rrule, wallClock(tuesday, QTime(10, 0))));
}

void TestRepeatChoice::description_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<RepeatChoice>("choice");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("expected");

    const QDate until(2027, 6, 30);
    // The weekday tirsdag comes from the first date, interval 2 becomes "hver 2. uge", and the
    // until date follows the Danish regional format dd-MM-yyyy.
    QTest::newRow("da every other week until") << 1 << preset(P::EveryOtherWeek, E::Until, 1, until)
                                               << tuesday << "hver 2. uge, tirsdag, til 30-06-2027";
    // A None choice is described as an empty string.
    QTest::newRow("da Ingen") << 1 << preset(P::None) << tuesday << "";
    QTest::newRow("da daily") << 1 << preset(P::Daily) << tuesday << "hver dag";
    QTest::newRow("da every third day, 5 times")
        << 1 << ending(custom(F::Daily, 3), E::AfterCount, 5) << tuesday << "hver 3. dag, 5 gange";
    // A count of 1 uses the singular form "gang"; the other rows use "gange".
    QTest::newRow("da once") << 1 << preset(P::Weekly, E::AfterCount, 1) << tuesday
                             << "hver uge, tirsdag, 1 gang";
    // Weekdays are joined with commas and "og" before the last one. With only two days there is
    // just "og", as the next row shows.
    QTest::newRow("da three weekdays")
        << 1 << weekly(1, { 1, 3, 5 }) << tuesday << "hver uge, mandag, onsdag og fredag";
    QTest::newRow("da two weekdays") << 1 << weekly(2, { 6, 7 }) << tuesday
                                     << "hver 2. uge, lørdag og søndag";
    // The Monthly preset takes its day, 16, from the first date.
    QTest::newRow("da monthly") << 1 << preset(P::Monthly) << tuesday << "hver måned, den 16.";
    QTest::newRow("da monthly on the 31st") << 1 << monthlyOnDate(1, 31) << tuesday << "hver måned, den 31.";
    QTest::newRow("da last day") << 1 << monthlyLastDay() << tuesday << "hver måned, sidste dag";
    QTest::newRow("da second Tuesday") << 1 << monthlyOnWeekday(2, 2) << tuesday << "hver måned, 2. tirsdag";
    QTest::newRow("da last Friday") << 1 << monthlyOnWeekday(-1, 5) << tuesday << "hver måned, sidste fredag";
    QTest::newRow("da every third month") << 1 << monthlyOnDate(3, 1) << tuesday << "hver 3. måned, den 1.";
    QTest::newRow("da yearly") << 1 << preset(P::Yearly) << tuesday << "hvert år, den 16. juni";
    // The first date here is 29 February 2024, so the yearly text takes the day and the month name
    // from that date, not from the Tuesday.
    QTest::newRow("da every other year")
        << 1 << custom(F::Yearly, 2) << QDate(2024, 2, 29) << "hvert 2. år, den 29. februar";

    QTest::newRow("sv every other week until") << 3 << preset(P::EveryOtherWeek, E::Until, 1, until)
                                               << tuesday << "var 2:a vecka, tisdag, till 30-06-2027";
    QTest::newRow("sv every third day, 5 times")
        << 3 << ending(custom(F::Daily, 3), E::AfterCount, 5) << tuesday << "var 3:e dag, 5 gånger";
    // The Swedish ordinal suffix depends on the number: 2:a, 3:e and 11:e here, and 21:a in the
    // next row, so each form gets its own row.
    QTest::newRow("sv every 11th week")
        << 3 << weekly(11, { 1, 3 }) << tuesday << "var 11:e vecka, måndag och onsdag";
    QTest::newRow("sv every 21st day") << 3 << custom(F::Daily, 21) << tuesday << "var 21:a dag";
    QTest::newRow("sv last day") << 3 << monthlyLastDay() << tuesday << "varje månad, sista dagen";
    QTest::newRow("sv last Friday") << 3 << monthlyOnWeekday(-1, 5) << tuesday << "varje månad, sista fredag";
    QTest::newRow("sv second Tuesday") << 3 << monthlyOnWeekday(2, 2) << tuesday << "varje månad, 2:a tisdag";

    QTest::newRow("no every other week until") << 4 << preset(P::EveryOtherWeek, E::Until, 1, until)
                                               << tuesday << "hver 2. uke, tirsdag, til 30-06-2027";
    QTest::newRow("no monthly, 12 times")
        << 4 << preset(P::Monthly, E::AfterCount, 12) << tuesday << "hver måned, den 16., 12 ganger";
    QTest::newRow("no last Sunday") << 4 << monthlyOnWeekday(-1, 7) << tuesday << "hver måned, siste søndag";
}

void TestRepeatChoice::description()
{
    QFETCH(int, language);
    QFETCH(RepeatChoice, choice);
    QFETCH(QDate, first);
    QFETCH(QString, expected);
    // The regional settings are always Danish here, so only the language decides the words.
    // textsInEveryLanguage checks the date format separately.
    QCOMPARE(describeRepeat(choice, first, RegionalSettings::danish(), textsOf(language)), expected);
}

void TestRepeatChoice::textsInEveryLanguage()
{
    // The date comes in the regional format, whatever the language.
    QCOMPARE(describeRepeat(preset(P::Daily, E::Until, 1, QDate(2027, 6, 30)), tuesday,
                 RegionalSettings::usEnglish(), textsOf(1)),
        QStringLiteral("hver dag, til 6/30/2027"));
    // Every text of repeating bookings is there in the three languages, and the choices the
    // dialog shows are the Danish ones exactly.
    for (const int language : { 1, 3, 4 }) {
        // Walks every RepeatText number from RepeatLabel to Times, which assumes that range is
        // contiguous. On a failure the message names the number whose text is empty.
        for (int number = RepeatText::RepeatLabel; number <= RepeatText::Times; ++number)
            QVERIFY2(!textsOf(language)(number).isEmpty(), qPrintable(QString::number(number)));
    }
    const RepeatTexts danish = textsOf(1);
    // The order of this list must match the literal list it is compared with, element by element.
    const QStringList shown { danish(RepeatText::None), danish(RepeatText::Daily), danish(RepeatText::Weekly),
        danish(RepeatText::EveryOtherWeek), danish(RepeatText::Monthly), danish(RepeatText::Yearly),
        danish(RepeatText::Custom), danish(RepeatText::EndNever), danish(RepeatText::OnlyThis),
        danish(RepeatText::ThisAndFollowing), danish(RepeatText::All), danish(RepeatText::LastDay) };
    QCOMPARE(shown,
        QStringList({ "Ingen", "Hver dag", "Hver uge", "Hver anden uge", "Hver måned", "Hvert år", "Andet...",
            "Aldrig", "Kun denne", "Denne og fremtidige", "Alle", "sidste dag" }));
    // weekdayInMonthText gives the same wording the monthly descriptions use, for a position from
    // the start and for -1, the last.
    QCOMPARE(weekdayInMonthText(2, 2, danish), QStringLiteral("2. tirsdag"));
    QCOMPARE(weekdayInMonthText(-1, 5, danish), QStringLiteral("sidste fredag"));
}

// Runs the tests without a GUI application. The moc include is needed because the test class with
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRepeatChoice)
#include "tst_repeatchoice.moc"
