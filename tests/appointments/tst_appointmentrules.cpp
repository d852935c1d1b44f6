/*
 * Table-driven tests of appointment rules with no window. They cover parseTime and isValidTime on
 * typed times under several regional settings, timeKeyAllowed and timeCharacters on typed and
 * pasted characters, resourceNumber, AppointmentPrint::pageStarts and AppointmentPrint::dateText.
 * settingsNamed turns a row's name into RegionalSettings, so the data rows stay plain strings.
 * Each _data slot lists the cases, and its partner slot compares one function's result for each
 * row.
 */
#include "appointments/appointmentform.h"
#include "appointments/appointmentprint.h"
#include "appointments/timelineedit.h"
#include "appointments/validtime.h"

#include <QTest>

namespace {

// "danish": 24-hour, ':' and ',' ; "us": 12-hour with AM/PM and '.';
// "us-dotted": markers "a.m."/"p.m."; "no-markers": Danish without morning/afternoon texts.
RegionalSettings settingsNamed(const QString &name)
{
    // Any name other than "us" and "us-dotted" gives the Danish settings, changed further only for
    // "no-markers".
    if (name == QLatin1String("us"))
        return RegionalSettings::usEnglish();
    if (name == QLatin1String("us-dotted")) {
        RegionalSettings r = RegionalSettings::usEnglish();
        r.amText = QStringLiteral("a.m.");
        r.pmText = QStringLiteral("p.m.");
        return r;
    }
    RegionalSettings r = RegionalSettings::danish();
    if (name == QLatin1String("no-markers")) {
        r.amText.clear();
        r.pmText.clear();
    }
    return r;
}

} // namespace

// The appointment layer's rules without a window: reading and typing times, the resource value,
// print pages and dates.
class TestAppointmentRules : public QObject
{
    Q_OBJECT

private slots:
    void readsTimes_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected"); // null: not a time

        // A null QTime marks text that must be rejected.
        const QTime invalid;
        QTest::newRow("hour alone") << "danish"
                                    << "9" << QTime(9, 0);
        QTest::newRow("one-digit minutes") << "danish"
                                           << "9:5" << QTime(9, 5);
        // Hours run 0–23 and minutes 0–59, so "24:00" and "9:60" fail.
        QTest::newRow("hour 24") << "danish"
                                 << "24:00" << invalid;
        QTest::newRow("minute 60") << "danish"
                                   << "9:60" << invalid;
        // Without a separator the digits are one number, so "930" is not read as 9:30.
        QTest::newRow("no separator") << "danish"
                                      << "930" << invalid;
        QTest::newRow("empty") << "danish"
                               << "" << invalid;
        QTest::newRow("only spaces") << "danish"
                                     << "   " << invalid;
        QTest::newRow("midnight") << "danish"
                                  << "0:00" << QTime(0, 0);
        QTest::newRow("last second") << "danish"
                                     << "23:59:59" << QTime(23, 59, 59);
        QTest::newRow("second 60") << "danish"
                                   << "23:59:60" << invalid;
        // Milliseconds follow the seconds after the regional decimal separator (',' here), range
        // 0–999, and need seconds before them.
        QTest::newRow("milliseconds") << "danish"
                                      << "09:30:15,250" << QTime(9, 30, 15, 250);
        QTest::newRow("milliseconds 999") << "danish"
                                          << "9:30:15,999" << QTime(9, 30, 15, 999);
        QTest::newRow("milliseconds 1000") << "danish"
                                           << "9:30:15,1000" << invalid;
        QTest::newRow("foreign decimal separator") << "danish"
                                                   << "9:30:15.250" << invalid;
        QTest::newRow("milliseconds without seconds") << "danish"
                                                      << "9:30,5" << invalid;
        // Spaces may stand around every element, but a tab does not count as one.
        QTest::newRow("spaces before every element") << "danish"
                                                     << " 9 : 30 : 15 " << QTime(9, 30, 15);
        QTest::newRow("separator without minutes") << "danish"
                                                   << "9:" << invalid;
        QTest::newRow("trailing junk") << "danish"
                                       << "9:30x" << invalid;
        QTest::newRow("date separator") << "danish"
                                        << "9-30" << invalid;
        QTest::newRow("sign") << "danish"
                              << "-9" << invalid;
        QTest::newRow("leading zeros") << "danish"
                                       << "0009:05" << QTime(9, 5);
        QTest::newRow("run reaches 1000") << "danish"
                                          << "10000" << invalid;
        QTest::newRow("tab is not a space") << "danish"
                                            << "\t9" << invalid;
        // AM and PM are read even under 24-hour settings, before or after the time, in any case;
        // with a marker the hour must be 1–12, and 12 AM gives 0:00 while 12 PM gives 12:00.
        QTest::newRow("marker after, 24-hour settings") << "danish"
                                                        << "9 PM" << QTime(21, 0);
        QTest::newRow("marker before, any case") << "danish"
                                                 << "pm1:15" << QTime(13, 15);
        QTest::newRow("12 AM is midnight") << "danish"
                                           << "12 AM" << QTime(0, 0);
        QTest::newRow("12 PM is noon") << "danish"
                                       << "12 PM" << QTime(12, 0);
        QTest::newRow("marker with hour 0") << "danish"
                                            << "0 AM" << invalid;
        QTest::newRow("marker with hour 13") << "danish"
                                             << "13 PM" << invalid;
        QTest::newRow("two markers") << "danish"
                                     << "AM 9 PM" << invalid;
        QTest::newRow("junk after marker") << "danish"
                                           << "9 PMX" << invalid;
        // Cleared regional texts match nothing, so "13" stays a plain 24-hour time while English
        // AM is still read.
        QTest::newRow("empty markers never match") << "no-markers"
                                                   << "13" << QTime(13, 0);
        QTest::newRow("AM still read without regional markers") << "no-markers"
                                                                << "AM 9" << QTime(9, 0);

        QTest::newRow("us morning") << "us"
                                    << "9:30 AM" << QTime(9, 30);
        QTest::newRow("us evening with milliseconds") << "us"
                                                      << "11:59:59.999 PM" << QTime(23, 59, 59, 999);
        QTest::newRow("us 24-hour text") << "us"
                                         << "21:30" << QTime(21, 30);
        // A marker with hour 21 is outside 1–12, so the text is rejected.
        QTest::newRow("us 24-hour text with marker") << "us"
                                                     << "21:30 PM" << invalid;
        QTest::newRow("us comma decimal") << "us"
                                          << "9:30:15,250" << invalid;
        // The regional texts match in any case ("P.M." for "p.m."), and plain PM is still read
        // beside them.
        QTest::newRow("regional afternoon text") << "us-dotted"
                                                 << "9:30 P.M." << QTime(21, 30);
        QTest::newRow("regional morning text first") << "us-dotted"
                                                     << "a.m. 12:05" << QTime(0, 5);
        QTest::newRow("plain PM beside regional texts") << "us-dotted"
                                                        << "9 pm" << QTime(21, 0);
    }
    void readsTimes()
    {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        const RegionalSettings regional = settingsNamed(settings);
        // parseTime and isValidTime must agree on every row, and a parsed time must equal the
        // expected one.
        const std::optional<QTime> parsed = parseTime(text, regional);
        QCOMPARE(isValidTime(text, regional), expected.isValid());
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void filtersTypedCharacters_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<bool>("allowed");
        // Backspace (8), tab (9) and enter (13) pass, while line feed, escape and control V do
        // not; the only printable characters allowed are ASCII digits and the regional separator.
        QTest::newRow("backspace") << QChar(u':') << QChar(8) << true;
        QTest::newRow("tab") << QChar(u':') << QChar(9) << true;
        QTest::newRow("enter") << QChar(u':') << QChar(13) << true;
        QTest::newRow("digit 0") << QChar(u':') << QChar(u'0') << true;
        QTest::newRow("digit 9") << QChar(u':') << QChar(u'9') << true;
        QTest::newRow("time separator") << QChar(u':') << QChar(u':') << true;
        QTest::newRow("other settings' separator") << QChar(u'.') << QChar(u':') << false;
        QTest::newRow("dot as separator") << QChar(u'.') << QChar(u'.') << true;
        QTest::newRow("letter") << QChar(u':') << QChar(u'a') << false;
        QTest::newRow("space") << QChar(u':') << QChar(u' ') << false;
        QTest::newRow("hyphen") << QChar(u':') << QChar(u'-') << false;
        QTest::newRow("line feed") << QChar(u':') << QChar(10) << false;
        QTest::newRow("escape") << QChar(u':') << QChar(27) << false;
        QTest::newRow("control V") << QChar(u':') << QChar(22) << false;
        QTest::newRow("arabic-indic digit") << QChar(u':') << QChar(0x0663) << false;
    }
    void filtersTypedCharacters()
    {
        QFETCH(QChar, separator);
        QFETCH(QChar, typed);
        QFETCH(bool, allowed);
        RegionalSettings regional = RegionalSettings::danish();
        regional.timeSeparator = separator;
        QCOMPARE(timeKeyAllowed(typed, regional), allowed);
    }

    void readsTheResourceValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("resource");
        // Anything but a whole number of zero or more, such as "Bo", "2.5" or "-1", gives resource
        // 0.
        QTest::newRow("empty: resource 0") << "" << 0;
        QTest::newRow("not a number: resource 0") << "Bo" << 0;
        QTest::newRow("a fraction: resource 0") << "2.5" << 0;
        QTest::newRow("-1: resource 0") << "-1" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("a resource number") << "3" << 3;
        QTest::newRow("a high resource number") << "1234" << 1234;
    }
    void readsTheResourceValue()
    {
        QFETCH(QString, value);
        QTEST(resourceNumber(value), "resource");
    }

    void keepsTheTimeCharactersOfPastedText_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a time as it stands") << QChar(u':') << "09:30"
                                             << "09:30";
        // Digits and the regional separator are kept in order and everything else is dropped; with
        // '.' as separator, "9.30-10.00" becomes "9.3010.00".
        QTest::newRow("words and blanks around") << QChar(u':') << " kl. 9:30 og frem"
                                                 << "9:30";
        QTest::newRow("tab, line breaks and backspace") << QChar(u':') << "9\t:3\r\n0\b"
                                                        << "9:30";
        QTest::newRow("other settings' separator") << QChar(u'.') << "9:30"
                                                   << "930";
        QTest::newRow("dot as separator") << QChar(u'.') << "9.30-10.00"
                                          << "9.3010.00";
        // Arabic-Indic digits are dropped, leaving only the ':'.
        QTest::newRow("arabic-indic digits") << QChar(u':') << QString::fromUtf8("٩:٣٠") << ":";
        QTest::newRow("nothing to keep") << QChar(u':') << "senest"
                                         << "";
    }
    void keepsTheTimeCharactersOfPastedText()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, pasted);
        RegionalSettings regional = RegionalSettings::danish();
        regional.timeSeparator = separator;
        QTEST(timeCharacters(pasted, regional), "kept");
    }

    void splitsTextIntoPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<qreal>("firstRoom");
        QTest::addColumn<qreal>("laterRoom");
        QTest::addColumn<QList<int>>("starts");
        // Every line is 10 high.
        QTest::newRow("no text") << 0 << 200.0 << 250.0 << QList<int> { 0 };
        QTest::newRow("fits") << 10 << 200.0 << 250.0 << QList<int> { 0 };
        QTest::newRow("fills the first page exactly") << 20 << 200.0 << 250.0 << QList<int> { 0 };
        QTest::newRow("one line over") << 21 << 200.0 << 250.0 << QList<int> { 0, 20 };
        QTest::newRow("later pages hold more") << 50 << 95.0 << 300.0 << QList<int> { 0, 9, 39 };
        QTest::newRow("room for less than a line") << 3 << 5.0 << 5.0 << QList<int> { 0, 1, 2 };
    }
    void splitsTextIntoPages()
    {
        QFETCH(int, lines);
        QFETCH(qreal, firstRoom);
        QFETCH(qreal, laterRoom);
        QFETCH(QList<int>, starts);
        QCOMPARE(AppointmentPrint::pageStarts(lines, 10.0, firstRoom, laterRoom), starts);
    }

    void printsDateAsDayMonthYear_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // Day and month are padded to two digits.
        QTest::newRow("danish") << QDate(2024, 3, 5) << QChar(u'-') << "05-03-2024";
        QTest::newRow("slash") << QDate(2024, 12, 31) << QChar(u'/') << "31/12/2024";
    }
    void printsDateAsDayMonthYear()
    {
        QFETCH(QDate, date);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        QCOMPARE(AppointmentPrint::dateText(date, separator), expected);
    }
};

QTEST_GUILESS_MAIN(TestAppointmentRules)
#include "tst_appointmentrules.moc"
