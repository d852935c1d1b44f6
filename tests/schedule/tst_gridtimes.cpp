/*
 * Slots count half hours from midnight, so slot 16 is 08:00 and slot 47 is 23:30; opening hours
 * are stored in slots, while a TimeLayout counts rows in its display unit. applyTimeLayout takes a
 * unit, a first and last slot to show, the opening hours and the weekday of each column, and
 * scales them into display rows plus open rows per column. loadOpeningHours turns fourteen stored
 * texts, a from and to pair per weekday from Monday, into slot pairs, or gives defaults.
 */
#include "schedule/gridpainter.h"
#include "schedule/openinghours.h"
#include "schedule/timelayout.h"
#include "schedule/timelist.h"

#include <QTest>

// The grid's time axis: the half-hour list, slot lookup, time layout and opening-hours shading.
class TestGridTimes : public QObject
{
    Q_OBJECT

private slots:
    // The leftover entry shows that buildTimeList replaces the list's contents and does not
    // append; entry i is i times 30 minutes.
    void timeListHoldsTheHalfHours()
    {
        QStringList list { QStringLiteral("left over") };
        buildTimeList(list);
        QCOMPARE(list.size(), 48);
        QCOMPARE(list.first(), QStringLiteral("00:00"));
        QCOMPARE(list.at(1), QStringLiteral("00:30"));
        QCOMPARE(list.at(16), QStringLiteral("08:00"));
        QCOMPARE(list.last(), QStringLiteral("23:30"));
    }

    void timeBarText_data()
    {
        QTest::addColumn<int>("minute");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // Minutes wrap around the day both ways: 1475 is 1440 plus 35, so 00:35, and -30 is the
        // evening before, 23:30.
        QTest::newRow("midnight") << 0 << QChar(u':') << "00:00";
        QTest::newRow("eight") << 480 << QChar(u':') << "08:00";
        QTest::newRow("last half hour") << 1410 << QChar(u':') << "23:30";
        QTest::newRow("next midnight") << 1440 << QChar(u':') << "00:00";
        QTest::newRow("after the next midnight") << 1475 << QChar(u':') << "00:35";
        QTest::newRow("Start -1: the evening before") << -30 << QChar(u':') << "23:30";
        QTest::newRow("five minutes before midnight") << -5 << QChar(u':') << "23:55";
        // 510 minutes is 8 h 30, joined by the regional separator.
        QTest::newRow("regional separator") << 510 << QChar(u'.') << "08.30";
    }
    void timeBarText()
    {
        QFETCH(int, minute);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        QCOMPARE(::timeBarText(minute, separator), expected);
    }

    void timeSlotIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("expected");
        // The text is trimmed and must be a five-character hh:mm on a half hour; 09:30 is 19 half
        // hours from midnight.
        QTest::newRow("exact") << "09:30"
                               << "08:00" << 16 << 19;
        QTest::newRow("blanks around") << " 13:00 "
                                       << "08:00" << 16 << 26;
        QTest::newRow("empty takes default text") << ""
                                                  << "08:00" << 99 << 16;
        // "8:00" has four characters, so the default text "16:00" is used and gives slot 32.
        QTest::newRow("four characters take default text") << "8:00"
                                                           << "16:00" << 99 << 32;
        QTest::newRow("not a half hour takes default index") << "08:15"
                                                             << "08:00" << 16 << 16;
        // When neither the text nor the default text can be read, defaultIndex is returned as it
        // is.
        QTest::newRow("unusable default text") << ""
                                               << "x" << 7 << 7;
        QTest::newRow("last slot") << "23:30"
                                   << "00:00" << 0 << 47;
    }
    void timeSlotIndex()
    {
        QFETCH(QString, text);
        QFETCH(QString, defaultText);
        QFETCH(int, defaultIndex);
        QFETCH(int, expected);
        QCOMPARE(::timeSlotIndex(text, defaultText, defaultIndex), expected);
    }

    void openingHoursFromTheStoredTimes_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("use");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Pairs from Monday: Monday 07:00-15:00, Tuesday to Friday 08:00-16:00, Saturday
        // 09:00-13:00, Sunday 00:00-00:00.
        const QStringList stored { "07:00", "15:00", "08:00", "16:00", "08:00", "16:00", "08:00", "16:00",
            "08:00", "16:00", "09:00", "13:00", "00:00", "00:00" };
        // With use off the stored texts are ignored: weekdays get 16..32 (08:00-16:00) and the
        // weekend ends at -1, closed.
        QTest::newRow("off: weekday built in") << stored << false << 1 << 16 << 32;
        QTest::newRow("off: saturday closed") << stored << false << 6 << 0 << -1;
        QTest::newRow("off: sunday closed") << stored << false << 7 << 0 << -1;
        QTest::newRow("on: monday stored") << stored << true << 1 << 14 << 30;
        QTest::newRow("on: saturday stored") << stored << true << 6 << 18 << 26;
        QTest::newRow("on: empty settings give weekday defaults") << QStringList() << true << 3 << 16 << 32;
        // With use on but nothing stored, the weekend defaults to 0..0, a day with no open time,
        // rather than the -1 used when off.
        QTest::newRow("on: empty settings give weekend defaults") << QStringList() << true << 7 << 0 << 0;
        QStringList odd = stored;
        // "8:00" is too short and "16:15" is not on a half hour, so Monday falls back to the
        // weekday default 16..32.
        odd[0] = "8:00";
        odd[1] = "16:15";
        QTest::newRow("on: unusable texts give defaults") << odd << true << 1 << 16 << 32;
    }
    void openingHoursFromTheStoredTimes()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, use);
        QFETCH(int, weekday);
        QFETCH(int, from);
        QFETCH(int, to);
        const OpeningHours hours = loadOpeningHours(texts, use);
        // Weekdays count from Monday as 1, so the array index is one less.
        QCOMPARE(hours[weekday - 1], (OpeningDay { weekday, from, to }));
    }

    void rowsAndShadingFromTheSettings_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<int>("stopSlot");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("displayStart");
        QTest::addColumn<int>("displayEnd");
        QTest::addColumn<int>("displayUnit");
        QTest::addColumn<int>("activeStart");
        QTest::addColumn<int>("activeEnd");
        // Monday 08:00-16:00 (16..32), Saturday 09:00-13:00 (18..26), Sunday 10:00-09:00 (20..18).
        QTest::newRow("30 min") << 30 << 16 << 47 << 1 << 16 << 47 << 30 << 0 << 16;
        QTest::newRow("15 min") << 15 << 16 << 47 << 1 << 32 << 94 << 15 << 0 << 32;
        // Slots 16 to 20 at 10 minutes are rows 48 to 60, which is 13 rows; Monday closes at row
        // 96, past the last row, so openEndRow is 48.
        QTest::newRow("10 min, 13 rows 08:00-10:00") << 10 << 16 << 20 << 1 << 48 << 60 << 10 << 0 << 48;
        QTest::newRow("5 min") << 5 << 16 << 47 << 1 << 96 << 282 << 5 << 0 << 96;
        QTest::newRow("saturday 09-13 at 30") << 30 << 16 << 47 << 6 << 16 << 47 << 30 << 2 << 10;
        QTest::newRow("saturday 09-13 at 15") << 15 << 16 << 47 << 6 << 32 << 94 << 15 << 4 << 20;
        // Opening after closing is kept as given (20, 18), not swapped.
        QTest::newRow("opening after closing") << 30 << 0 << 47 << 7 << 0 << 47 << 30 << 20 << 18;
        // A unit of 20 is not taken: the default rows 0..47 at 30 minutes stay, and Monday's
        // shading is still applied from row 0.
        QTest::newRow("odd unit keeps rows and slots") << 20 << 16 << 47 << 1 << 0 << 47 << 30 << 16 << 32;
    }
    void rowsAndShadingFromTheSettings()
    {
        QFETCH(int, unit);
        QFETCH(int, startSlot);
        QFETCH(int, stopSlot);
        QFETCH(int, weekday);
        OpeningHours hours = loadOpeningHours({}, true);
        // Saturday opens at 09:00 and closes at 13:00; Sunday opens at 10:00 but closes at 09:00.
        hours[5] = { 6, 18, 26 };
        hours[6] = { 7, 20, 18 };
        const TimeLayout layout
            = applyTimeLayout(TimeLayout(), { unit, startSlot, stopSlot }, hours, { weekday });
        QTEST(layout.displayStart, "displayStart");
        QTEST(layout.displayEnd, "displayEnd");
        QTEST(layout.displayUnit, "displayUnit");
        QTEST(layout.openStartRow(0), "activeStart");
        QTEST(layout.openEndRow(0), "activeEnd");
    }

    void paintingRule_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("open");
        // Saturday 09:00-13:00 at 30 minutes from 08:00: rows 2..9 open.
        QTest::newRow("before") << 1 << false;
        QTest::newRow("on opening") << 2 << true;
        QTest::newRow("last open") << 9 << true;
        QTest::newRow("on closing") << 10 << false;
    }
    void paintingRule()
    {
        QFETCH(int, row);
        OpeningHours hours = loadOpeningHours({}, true);
        hours[5] = { 6, 18, 26 };
        const TimeLayout layout = applyTimeLayout(TimeLayout(), { 30, 16, 47 }, hours, { 6 });
        QTEST(layout.isOpen(0, row), "open");
    }

    void closedWeekendStaysClosedAtEveryUnit()
    {
        // With use off, Saturday ends at -1; at no unit may that end be scaled into an open row.
        const OpeningHours hours = loadOpeningHours({}, false);
        for (const int unit : { 5, 10, 15, 30 }) {
            const TimeLayout layout = applyTimeLayout(TimeLayout(), { unit, 0, 47 }, hours, { 6 });
            for (int row = 0; row < layout.rowCount(); ++row)
                QVERIFY2(!layout.isOpen(0, row), qPrintable(QString::number(unit)));
        }
    }

    void columnsWithoutShadingUseTheDefaults()
    {
        // A layout never given opening hours uses rows 16 to 40 in any column, 08:00 to 20:00 in
        // half hours from midnight.
        const TimeLayout layout;
        QCOMPARE(layout.openStartRow(3), 16);
        QCOMPARE(layout.openEndRow(3), 40);
        QCOMPARE(layout.rowCount(), 48);
    }
};

QTEST_GUILESS_MAIN(TestGridTimes)
#include "tst_gridtimes.moc"
