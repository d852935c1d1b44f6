/*
 * Checks the free functions that turn dates, times, a resource name and an appointment into spoken
 * names and tooltip texts. The data-driven tests carry RegionalSettings in QTest columns. The same
 * item is passed to both blockToolTipText and blockToolTipHtml, and the HTML is rendered back to
 * plain text through QTextDocument so that the two forms are compared. No widget is made, so the
 * GUI-less test main is enough.
 */
#include "schedule/gridtexts.h"

#include <QTest>
#include <QTextDocument>

// QTest::addColumn<RegionalSettings> and QFETCH both need the type registered with the meta-type
// system.
Q_DECLARE_METATYPE(RegionalSettings)

namespace {

// Monday, 14 December 2026.
const QDate monday(2026, 12, 14);

RegionalSettings british()
{
    return RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// The key is fixed and no resource is set, because the functions under test take the resource name
// as a separate argument.
AppointmentItem item(
    const QString &caption, const QDateTime &start, const QDateTime &end, const QStringList &text)
{
    AppointmentItem a;
    a.key = QStringLiteral("{K}");
    a.heading = caption;
    a.start = start;
    a.end = end;
    a.noteLines = text;
    return a;
}

QString shownAsPlainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestGridTexts : public QObject
{
    Q_OBJECT

private slots:
    void cellNameSpeaksDateTimesAndResource_data()
    {
        QTest::addColumn<RegionalSettings>("regional");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("name");
        QTest::newRow("british with resource")
            << british() << QStringLiteral("Anne Holm") << QTime(10, 0) << QTime(10, 30)
            << QStringLiteral("Monday, 14 December 2026, 10:00–10:30, Anne Holm");
        // An empty resource name drops the trailing comma and name entirely.
        QTest::newRow("no resource in the mode without resources")
            << british() << QString() << QTime(10, 0) << QTime(10, 30)
            << QStringLiteral("Monday, 14 December 2026, 10:00–10:30");
        QTest::newRow("danish names the weekday and month in Danish")
            << RegionalSettings::danish() << QStringLiteral("Bo") << QTime(8, 0) << QTime(9, 0)
            << QStringLiteral("mandag 14. december 2026, 08:00–09:00, Bo");
        // The US long date already starts with the weekday, so none is prefixed again; the times
        // follow the 12-hour form of that locale.
        QTest::newRow("a long format with the weekday is not given a second one")
            << RegionalSettings::usEnglish() << QString() << QTime(13, 30) << QTime(14, 0)
            << QStringLiteral("Monday, December 14, 2026, 1:30 PM–2:00 PM");
        // An end of QTime(0, 0) is read as the midnight that closes the day, shown as 00:00 and
        // not as a second date.
        QTest::newRow("the last row before midnight ends at midnight")
            << british() << QString() << QTime(23, 30) << QTime(0, 0)
            << QStringLiteral("Monday, 14 December 2026, 23:30–00:00");
    }
    void cellNameSpeaksDateTimesAndResource()
    {
        QFETCH(RegionalSettings, regional);
        QFETCH(QString, resource);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, name);
        QCOMPARE(cellName(monday, start, end, resource, regional), name);
    }

    void blockNameIsHeadingDateTimesAndResource_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("name");
        QTest::newRow("one day, with its resource")
            << QDateTime(monday, QTime(10, 0)) << QDateTime(monday, QTime(11, 0)) << "Anne Holm"
            << QStringLiteral("Eftersyn, Monday, 14 December 2026, 10:00–11:00, Anne Holm");
        QTest::newRow("one day, no resource shown")
            << QDateTime(monday, QTime(10, 0)) << QDateTime(monday, QTime(11, 0)) << QString()
            << QStringLiteral("Eftersyn, Monday, 14 December 2026, 10:00–11:00");
        // When start and end fall on different days, the name gives both short dates with their
        // times instead of one long date.
        QTest::newRow("several days give both dates")
            << QDateTime(monday, QTime(10, 0)) << QDateTime(monday.addDays(2), QTime(11, 0)) << "Bo Berg"
            << QStringLiteral("Eftersyn, 14/12/2026 10:00–16/12/2026 11:00, Bo Berg");
    }
    void blockNameIsHeadingDateTimesAndResource()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, resource);
        QFETCH(QString, name);
        QCOMPARE(blockName(item(QStringLiteral("Eftersyn"), start, end, {}), resource, british()), name);
    }

    // The first case shows that at most five note lines are listed and a line with an ellipsis
    // marks the rest; the second shows that an empty resource name adds no line at all.
    void toolTipListsHeadingWhenResourceAndFirstLines()
    {
        // GIVEN a block with seven lines of text, the last ones empty
        const AppointmentItem a = item(QStringLiteral("Eftersyn"), QDateTime(monday, QTime(10, 0)),
            QDateTime(monday, QTime(11, 0)),
            { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                QStringLiteral("5"), QStringLiteral("6"), QString() });
        // THEN the tooltip shows five lines of text and marks the rest as left out
        QCOMPARE(blockToolTipText(a, QStringLiteral("Anne Holm"), british()),
            QStringLiteral("Eftersyn\nMonday, 14 December 2026\n10:00–11:00\nAnne Holm\n1\n2\n3\n4\n5\n…"));
        // AND trailing empty lines are no lines worth showing
        AppointmentItem shortText = a;
        // Only one line is worth showing here, so no ellipsis follows it.
        shortText.noteLines = QStringList { QStringLiteral("Bremser"), QString() };
        QCOMPARE(blockToolTipText(shortText, QString(), british()),
            QStringLiteral("Eftersyn\nMonday, 14 December 2026\n10:00–11:00\nBremser"));
    }

    void toolTipSaysTheSeriesOfAnOccurrence()
    {
        // GIVEN an occurrence of a repeating booking
        AppointmentItem a = item(QStringLiteral("Eftersyn"), QDateTime(monday, QTime(10, 0)),
            QDateTime(monday, QTime(11, 0)), { QStringLiteral("Bremser") });
        // The repeat rule is passed through as stored text and is not rebuilt from the locale, so
        // it stays Danish even with British settings.
        a.repeat = QStringLiteral("hver 2. uge, tirsdag, til 30-06-2027");
        // THEN its rule follows the resource, before the text, in both forms
        QCOMPARE(blockToolTipText(a, QStringLiteral("Anne Holm"), british()),
            QStringLiteral("Eftersyn\nMonday, 14 December 2026\n10:00–11:00\nAnne Holm\n"
                           "hver 2. uge, tirsdag, til 30-06-2027\nBremser"));
        // The rendered HTML must read exactly like the plain form, including the repeat line.
        QCOMPARE(shownAsPlainText(blockToolTipHtml(a, QStringLiteral("Anne Holm"), british())),
            blockToolTipText(a, QStringLiteral("Anne Holm"), british()));
    }

    void toolTipShowsMarkupLiterally()
    {
        // GIVEN a heading, resource and text that look like markup
        const AppointmentItem a = item(QStringLiteral("<b>Vigtig</b> & co"), QDateTime(monday, QTime(10, 0)),
            QDateTime(monday, QTime(11, 0)),
            { QStringLiteral("<i>ring</i>  først"), QStringLiteral("&amp;") });
        // The resource name also looks like a tag, so escaping is checked on every part of the
        // tooltip.
        const QString html = blockToolTipHtml(a, QStringLiteral("<Anne>"), british());
        // THEN what the tooltip shows is exactly the plain text, blanks and all
        QVERIFY(Qt::mightBeRichText(html));
        QCOMPARE(shownAsPlainText(html), blockToolTipText(a, QStringLiteral("<Anne>"), british()));
    }
};

QTEST_GUILESS_MAIN(TestGridTexts)
#include "tst_gridtexts.moc"
