/*
 * Checks RecurrenceRule's expansion of RRULE texts into occurrence times, its rejection of rules
 * it does not take, its search for the next occurrence, and the helpers that give a rule its UNTIL
 * end. Times are written as compact yyyyMMddTHHmmss texts, turned into values by wallClock, and
 * the expansion's results are formatted back so expected lists compare as plain strings. The rows
 * take RFC 5545's examples and add cases for Copenhagen's clock changes, month ends, leap days,
 * counts, ends and excluded dates. The time zone is set once in initTestCase, before any row runs.
 */
#include "data/recurrencerule.h"
#include "platform/wallclock.h"
#include "testsupport/timezone.h"

#include <QTest>

namespace {

// "19970902T090000" texts to wall-clock times.
QList<QDateTime> times(const QStringList &texts)
{
    // Each text splits at fixed offsets: the first eight characters are the date and everything
    // after the T at index 8 is the time, so 19970902T090000 gives 2 September 1997 at 09:00:00.
    QList<QDateTime> list;
    for (const QString &t : texts)
        list << wallClock(QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd")),
            QTime::fromString(t.mid(9), QStringLiteral("HHmmss")));
    return list;
}

QDateTime at(const char *text)
{
    // One text to one time, for the single values the nextRuleId checks need.
    return times({ QString::fromLatin1(text) }).first();
}

QStringList texts(const QList<QDateTime> &list)
{
    // Formats with the same pattern times() parses, so results compare directly with the rows'
    // texts; toString gives the fields as the value holds them, with no conversion to local time.
    QStringList out;
    for (const QDateTime &t : list)
        out << t.toString(QStringLiteral("yyyyMMddTHHmmss"));
    return out;
}

// Days of one month at 09:00, as the RFC's examples list them.
QStringList days(const char *month, std::initializer_list<int> list)
{
    QStringList out;
    // The day is zero-padded to two digits after the yyyyMM prefix, so days("199709", { 2 }) gives
    // 19970902T090000.
    for (const int d : list)
        out << QStringLiteral("%1%2T090000").arg(QLatin1String(month)).arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// QTest runs the slots in declaration order; expansion and invalidRules run once for each row of
// their _data slot.
class TestRecurrenceRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void expansion_data();
    void expansion();
    void invalidRules_data();
    void invalidRules();
    void nextRuleId();
    void ruleEnds();
};

void TestRecurrenceRule::initTestCase()
{
    // The nights the clocks change must not move or drop a wall-clock occurrence.
    useTimeZone("Europe/Copenhagen");
}

void TestRecurrenceRule::expansion_data()
{
    // Each row holds the RRULE text, DTSTART, the excluded times, the exclusive end of the
    // expansion window, and the occurrences expected in it, all as yyyyMMddTHHmmss texts.
    QTest::addColumn<QString>("rrule");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("exdates");
    QTest::addColumn<QString>("before"); // the end of the look: the rule may go on
    QTest::addColumn<QStringList>("expected");

    // The rows without excluded dates share this empty list.
    const QStringList none;
    // RFC 5545, section 3.8.5.3, its examples with DTSTART as a floating time.
    QTest::newRow("daily for 10 occurrences") << "FREQ=DAILY;COUNT=10"
                                              << "19970902T090000" << none << "20000101T000000"
                                              << days("199709", { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    QTest::newRow("every other day") << "FREQ=DAILY;INTERVAL=2"
                                     << "19970902T090000" << none << "19971001T000000"
                                     << days("199709",
                                            { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30 });
    // Ten days after 22 September is 2 October because September has 30 days, and COUNT=5 stops
    // after 12 October.
    QTest::newRow("every 10 days, 5 occurrences")
        << "FREQ=DAILY;INTERVAL=10;COUNT=5"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 12, 22 }) + days("199710", { 2, 12 });
    QTest::newRow("weekly for 10 occurrences")
        << "FREQ=WEEKLY;COUNT=10"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 9, 16, 23, 30 }) + days("199710", { 7, 14, 21, 28 }) + days("199711", { 4 });
    QTest::newRow("weekly until 24 December")
        << "FREQ=WEEKLY;UNTIL=19971224T000000"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 9, 16, 23, 30 }) + days("199710", { 7, 14, 21, 28 })
            + days("199711", { 4, 11, 18, 25 }) + days("199712", { 2, 9, 16, 23 });
    // From Tuesday 2 September every second week; the window ends before 1 January 1998, so 23
    // December is the last listed.
    QTest::newRow("every other week, week from Sunday") << "FREQ=WEEKLY;INTERVAL=2;WKST=SU"
                                                        << "19970902T090000" << none << "19980101T000000"
                                                        << days("199709", { 2, 16, 30 })
            + days("199710", { 14, 28 }) + days("199711", { 11, 25 }) + days("199712", { 9, 23 });
    QTest::newRow("weekly on Tuesday and Thursday for five weeks")
        << "FREQ=WEEKLY;COUNT=10;WKST=SU;BYDAY=TU,TH"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 4, 9, 11, 16, 18, 23, 25, 30 }) + days("199710", { 2 });
    QTest::newRow("every other week on Tuesday and Thursday, 8 occurrences")
        << "FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 4, 16, 18, 30 }) + days("199710", { 2, 14, 16 });
    QTest::newRow("monthly on the first Friday, 10 occurrences")
        << "FREQ=MONTHLY;COUNT=10;BYDAY=1FR"
        << "19970905T090000" << none << "20000101T000000"
        << days("199709", { 5 }) + days("199710", { 3 }) + days("199711", { 7 }) + days("199712", { 5 })
            + days("199801", { 2 }) + days("199802", { 6 }) + days("199803", { 6 }) + days("199804", { 3 })
            + days("199805", { 1 }) + days("199806", { 5 });
    // Each month gives its first and last Sunday, so COUNT=10 covers five months, September 1997
    // to January 1998.
    QTest::newRow("monthly on the first and last Sunday, 10 occurrences")
        << "FREQ=MONTHLY;COUNT=10;BYDAY=1SU,-1SU"
        << "19970907T090000" << none << "20000101T000000"
        << days("199709", { 7, 28 }) + days("199710", { 5, 26 }) + days("199711", { 2, 30 })
            + days("199712", { 7, 28 }) + days("199801", { 4, 25 });
    // September 1997's Mondays are 1, 8, 15, 22 and 29, so the second-to-last is the 22nd.
    QTest::newRow("monthly on the second-to-last Monday, 6 months")
        << "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO"
        << "19970922T090000" << none << "20000101T000000"
        << days("199709", { 22 }) + days("199710", { 20 }) + days("199711", { 17 }) + days("199712", { 22 })
            + days("199801", { 19 }) + days("199802", { 16 });
    // Counting back from each month's end: 30 days give the 28th, 31 give the 29th, and February
    // 1998's 28 days give the 26th.
    QTest::newRow("monthly on the third-to-last day")
        << "FREQ=MONTHLY;BYMONTHDAY=-3"
        << "19970928T090000" << none << "19980301T000000"
        << days("199709", { 28 }) + days("199710", { 29 }) + days("199711", { 28 }) + days("199712", { 29 })
            + days("199801", { 29 }) + days("199802", { 26 });
    QTest::newRow("monthly on the 2nd and 15th, 10 occurrences")
        << "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15"
        << "19970902T090000" << none << "20000101T000000"
        << days("199709", { 2, 15 }) + days("199710", { 2, 15 }) + days("199711", { 2, 15 })
            + days("199712", { 2, 15 }) + days("199801", { 2, 15 });
    // 1 September lies before DTSTART, so the list begins at 30 September, that month's last day.
    QTest::newRow("monthly on the first and last day, 10 occurrences")
        << "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1"
        << "19970930T090000" << none << "20000101T000000"
        << days("199709", { 30 }) + days("199710", { 1, 31 }) + days("199711", { 1, 30 })
            + days("199712", { 1, 31 }) + days("199801", { 1, 31 }) + days("199802", { 1 });
    // With INTERVAL=2 only September and November fall before the window's end on 1 December.
    QTest::newRow("every other month on every Tuesday")
        << "FREQ=MONTHLY;INTERVAL=2;BYDAY=TU"
        << "19970902T090000" << none << "19971201T000000"
        << days("199709", { 2, 9, 16, 23, 30 }) + days("199711", { 4, 11, 18, 25 });
    // Two occurrences a year, so COUNT=10 ends in July 2001.
    QTest::newRow("yearly in June and July, 10 occurrences")
        << "FREQ=YEARLY;COUNT=10;BYMONTH=6,7"
        << "19970610T090000" << none << "20100101T000000"
        << days("199706", { 10 }) + days("199707", { 10 }) + days("199806", { 10 }) + days("199807", { 10 })
            + days("199906", { 10 }) + days("199907", { 10 }) + days("200006", { 10 })
            + days("200007", { 10 }) + days("200106", { 10 }) + days("200107", { 10 });
    // DTSTART, Tuesday 2 September, is itself excluded, so the first occurrence is the first
    // Friday the 13th after it, in February 1998.
    QTest::newRow("every Friday the 13th, DTSTART excluded")
        << "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"
        << "19970902T090000" << QStringList { "19970902T090000" } << "20010101T000000"
        << days("199802", { 13 }) + days("199803", { 13 }) + days("199811", { 13 }) + days("199908", { 13 })
            + days("200010", { 13 });
    // BYSETPOS picks from each month's set of Tuesdays, Wednesdays and Thursdays: September 1997
    // begins on a Monday, so its set starts 2, 3, 4 and the third is the 4th.
    QTest::newRow("the third of Tuesday to Thursday, 3 months")
        << "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3"
        << "19970904T090000" << none << "20000101T000000"
        << days("199709", { 4 }) + days("199710", { 7 }) + days("199711", { 6 });
    // September 1997 ends on Tuesday the 30th, so the second-to-last weekday is Monday the 29th.
    QTest::newRow("the second-to-last weekday of the month")
        << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2"
        << "19970929T090000" << none << "19980401T000000"
        << days("199709", { 29 }) + days("199710", { 30 }) + days("199711", { 27 }) + days("199712", { 30 })
            + days("199801", { 29 }) + days("199802", { 26 }) + days("199803", { 30 });

    // The nights the clocks change in Copenhagen: the wall clock stays.
    QTest::newRow("weekly 10:00 over 29 March 2026")
        << "FREQ=WEEKLY;COUNT=3"
        << "20260322T100000" << none << "20300101T000000"
        << QStringList { "20260322T100000", "20260329T100000", "20260405T100000" };
    // Across the autumn change the occurrence stays at 10:00 on the wall clock, as it did across
    // the spring change above.
    QTest::newRow("weekly 10:00 over 25 October 2026")
        << "FREQ=WEEKLY;COUNT=3"
        << "20261018T100000" << none << "20300101T000000"
        << QStringList { "20261018T100000", "20261025T100000", "20261101T100000" };
    // No COUNT here: the window's end on 5 April 2027 is what stops the list after three weeks.
    QTest::newRow("weekly 10:00 over 28 March 2027")
        << "FREQ=WEEKLY"
        << "20270321T100000" << none << "20270405T000000"
        << QStringList { "20270321T100000", "20270328T100000", "20270404T100000" };
    QTest::newRow("weekly 10:00 over 31 October 2027")
        << "FREQ=WEEKLY"
        << "20271024T100000" << none << "20271108T000000"
        << QStringList { "20271024T100000", "20271031T100000", "20271107T100000" };
    // 02:30 on 29 March 2026 does not exist on Copenhagen's clock, yet that day's occurrence is
    // neither dropped nor moved: the expected text keeps 02:30.
    QTest::newRow("daily 02:30 through the hour the clocks skip")
        << "FREQ=DAILY;COUNT=3"
        << "20260328T023000" << none << "20300101T000000"
        << QStringList { "20260328T023000", "20260329T023000", "20260330T023000" };
    // 02:30 on 31 October 2027 happens twice on the local clock, but that day still gives one
    // occurrence.
    QTest::newRow("daily 02:30 through the hour the clocks repeat, once")
        << "FREQ=DAILY;COUNT=3"
        << "20271030T023000" << none << "20300101T000000"
        << QStringList { "20271030T023000", "20271031T023000", "20271101T023000" };

    // Month ends and leap days follow RFC 5545: a month without the day is skipped.
    QTest::newRow("monthly on the 31st skips shorter months")
        << "FREQ=MONTHLY"
        << "20260131T100000" << none << "20260901T000000"
        << QStringList { "20260131T100000", "20260331T100000", "20260531T100000", "20260731T100000",
               "20260831T100000" };
    // 2028 is a leap year, yet February has no 30th, so that month is skipped.
    QTest::newRow("monthly on the 30th skips February")
        << "FREQ=MONTHLY;BYMONTHDAY=30"
        << "20280130T100000" << none << "20280501T000000"
        << QStringList { "20280130T100000", "20280330T100000", "20280430T100000" };
    // BYMONTHDAY=-1 follows each month's length: 28 February in 2026, then 31, 30 and 31.
    QTest::newRow("last day of the month") << "FREQ=MONTHLY;BYMONTHDAY=-1"
                                           << "20260131T100000" << none << "20260601T000000"
                                           << QStringList { "20260131T100000", "20260228T100000",
                                                  "20260331T100000", "20260430T100000", "20260531T100000" };
    QTest::newRow("last day of the month in a leap year")
        << "FREQ=MONTHLY;BYMONTHDAY=-1"
        << "20280131T100000" << none << "20280401T000000"
        << QStringList { "20280131T100000", "20280229T100000", "20280331T100000" };
    // Years without a 29 February give no occurrence, so COUNT=3 reaches 2032 instead of 2026.
    QTest::newRow("yearly on 29 February only in leap years")
        << "FREQ=YEARLY;COUNT=3"
        << "20240229T100000" << none << "20400101T000000"
        << QStringList { "20240229T100000", "20280229T100000", "20320229T100000" };
    // January 2026's Tuesdays start 6, 13, so the 13th; February's start 3, 10; March's start 3,
    // 10.
    QTest::newRow("second Tuesday") << "FREQ=MONTHLY;BYDAY=2TU"
                                    << "20260113T100000" << none << "20260401T000000"
                                    << QStringList { "20260113T100000", "20260210T100000",
                                           "20260310T100000" };
    QTest::newRow("last Friday") << "FREQ=MONTHLY;BYDAY=-1FR"
                                 << "20260130T100000" << none << "20260501T000000"
                                 << QStringList { "20260130T100000", "20260227T100000", "20260327T100000",
                                        "20260424T100000" };

    // Counts and ends.
    QTest::newRow("count counts the deleted occurrences")
        << "FREQ=WEEKLY;COUNT=3"
        << "20260303T100000" << QStringList { "20260310T100000" } << "20300101T000000"
        << QStringList { "20260303T100000", "20260317T100000" };
    // An UNTIL of 23:59:59 lies after 10:00 on 31 March, so that day's occurrence is kept.
    QTest::newRow("until the end of a day includes that day")
        << "FREQ=WEEKLY;UNTIL=20260331T235959"
        << "20260303T100000" << none << "20300101T000000"
        << QStringList { "20260303T100000", "20260310T100000", "20260317T100000", "20260324T100000",
               "20260331T100000" };
    // A bare-date UNTIL drops the 10:00 occurrence on 31 March, unlike the 23:59:59 form in the
    // row above.
    QTest::newRow("until a bare date ends before that day's occurrence")
        << "FREQ=WEEKLY;UNTIL=20260331"
        << "20260303T100000" << none << "20300101T000000"
        << QStringList { "20260303T100000", "20260310T100000", "20260317T100000", "20260324T100000" };
    // The window's end is exclusive: the occurrence at exactly 10:00 on 5 March is left out.
    QTest::newRow("the look ends before its end time")
        << "FREQ=DAILY"
        << "20260303T100000" << none << "20260305T100000"
        << QStringList { "20260303T100000", "20260304T100000" };
    // DTSTART is a Tuesday and BYDAY names Monday and Wednesday, so DTSTART itself is not an
    // occurrence.
    QTest::newRow("weekdays not including DTSTART's") << "FREQ=WEEKLY;BYDAY=MO,WE"
                                                      << "20260303T100000" << none << "20260310T000000"
                                                      << QStringList { "20260304T100000", "20260309T100000" };
    // COUNT=5 gives 3 to 7 March; the two excluded dates are removed from those five, leaving
    // three, and no later day takes their place.
    QTest::newRow("exceptions deleted")
        << "FREQ=DAILY;COUNT=5"
        << "20260303T100000" << QStringList { "20260303T100000", "20260305T100000" } << "20300101T000000"
        << QStringList { "20260304T100000", "20260306T100000", "20260307T100000" };
}

void TestRecurrenceRule::expansion()
{
    QFETCH(QString, rrule);
    QFETCH(QString, start);
    QFETCH(QStringList, exdates);
    QFETCH(QString, before);
    QFETCH(QStringList, expected);

    // The excluded texts go through the same parsing as DTSTART, so they match the occurrence
    // times exactly.
    const RecurrenceRule rule { rrule, times({ start }).first(), times(exdates), {} };
    QVERIFY(rule.isValid());
    // The window runs from the rule's own start up to, but not including, the row's end.
    const QList<QDateTime> ids = rule.recurrenceIds(rule.start, times({ before }).first());
    QCOMPARE(texts(ids), expected);
    // Every occurrence id must carry Qt::UTC as its time spec, whatever its wall-clock value.
    for (const QDateTime &id : ids)
        QCOMPARE(id.timeSpec(), Qt::UTC);
}

void TestRecurrenceRule::invalidRules_data()
{
    QTest::addColumn<QString>("rrule");
    // Rows are rejected as text that does not parse, for an unknown part or a zero interval, or
    // for asking for a frequency below a day or more than one time a day.
    QTest::newRow("empty") << "";
    QTest::newRow("not a rule") << "every week";
    QTest::newRow("unknown part") << "FREQ=WEEKLY;FOO=1";
    QTest::newRow("interval 0") << "FREQ=DAILY;INTERVAL=0";
    QTest::newRow("hourly") << "FREQ=HOURLY";
    QTest::newRow("more than once a day") << "FREQ=DAILY;BYHOUR=9,10";
    QTest::newRow("by minute") << "FREQ=WEEKLY;BYMINUTE=30";
}

void TestRecurrenceRule::invalidRules()
{
    QFETCH(QString, rrule);
    const RecurrenceRule rule { rrule, wallClock(QDate(2026, 3, 3), QTime(10, 0)), {}, {} };
    QVERIFY(!rule.isValid());
    // An invalid rule gives no occurrences over a whole year and no next one.
    QVERIFY(rule.recurrenceIds(rule.start, wallClock(QDate(2027, 1, 1), QTime(0, 0))).isEmpty());
    QVERIFY(!rule.nextRuleId(rule.start));
}

void TestRecurrenceRule::nextRuleId()
{
    // Its occurrences are 10:00 on 3, 10 and 17 March 2026.
    const RecurrenceRule weekly { QStringLiteral("FREQ=WEEKLY;COUNT=3"), at("20260303T100000"), {}, {} };
    QCOMPARE(weekly.nextRuleId(at("20260304T000000")), at("20260310T100000"));
    // The search includes its starting time: asking at an occurrence returns that occurrence.
    QCOMPARE(weekly.nextRuleId(at("20260310T100000")), at("20260310T100000"));
    // After the third and last occurrence on 17 March none is left.
    QVERIFY(!weekly.nextRuleId(at("20260318T000000")));
    // A rule that never gives an occurrence ends at once.
    const RecurrenceRule never { QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"), at("20260303T100000"),
        {}, {} };
    // No year has a 30 February, so no next occurrence is returned for this rule.
    QVERIFY(!never.nextRuleId(never.start));
}

void TestRecurrenceRule::ruleEnds()
{
    // untilEndOf gives the date's last second, the form that keeps that day's occurrences.
    QCOMPARE(untilEndOf(QDate(2027, 6, 30)), QStringLiteral("20270630T235959"));
    // Setting an UNTIL end drops the COUNT part and appends the new end after the remaining parts,
    // keeping their order.
    QCOMPARE(
        withRuleEnd(QStringLiteral("FREQ=WEEKLY;COUNT=8;BYDAY=TU"), QStringLiteral("UNTIL=20270630T235959")),
        QStringLiteral("FREQ=WEEKLY;BYDAY=TU;UNTIL=20270630T235959"));
    // An empty end text removes the existing UNTIL part, leaving the rule without an end.
    QCOMPARE(withRuleEnd(QStringLiteral("FREQ=DAILY;UNTIL=20270630T235959"), QString()),
        QStringLiteral("FREQ=DAILY"));
}

QTEST_GUILESS_MAIN(TestRecurrenceRule)
#include "tst_recurrencerule.moc"
