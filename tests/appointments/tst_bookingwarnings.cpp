/*
 * Tests the booking checks with data-driven Qt Test slots: checkBooking's warnings and refusal for
 * one saved row, warningText for an overlap, ClashList's single question for a write of many rows,
 * groupClashes for rows written together, and clashList's lines. Small helpers build bookings on
 * days of March 2024 and turn each result into a short QStringList, so every row compares one
 * list. The stored bookings {A} 08:00-08:30, {B} 09:00-10:00 and {C} 11:00-12:00 cancelled are
 * built again in the check and groupClashes slots, and the expected values of their data slots are
 * worked out against them. Texts come from builtInLanguageText(1, ...) with Danish regional
 * settings, so the expected strings are Danish.
 */
#include "appointments/bookingwarnings.h"
#include "appointments/clashlist.h"
#include "data/defaulttexts.h"
#include "platform/regionalsettings.h"
#include "platform/wallclock.h"

#include <QTest>

namespace {

// Monday 4 March 2024.
QDateTime at(int hour, int minute = 0, int day = 4)
{
    // Day 1 is Friday 1 March and day 9 is Saturday 9 March; the rows below use them for a past
    // booking and a closed day.
    return wallClock(QDate(2024, 3, day), QTime(hour, minute));
}

// Builds a booking of `minutes` length from `start`, so at(9, 30) with 60 gives 09:30-10:30. Every
// booking gets the heading Herreklip, so only rows that blank it can raise the heading warning;
// its details hold just the status, the other two fields empty.
Appointment booking(const QString &key, const QDateTime &start, int minutes, int resource = 1,
    BookingStatus status = BookingStatus::Booked)
{
    Appointment a;
    a.key = key;
    a.start = start;
    a.end = start.addSecs(minutes * 60);
    a.heading = QStringLiteral("Herreklip");
    a.resource = resource;
    a.details = BookingDetails { std::nullopt, std::nullopt, status };
    return a;
}

// Weekdays 08:00 to 16:00, the weekend closed.
OpeningHours hours()
{
    OpeningHours h;
    // Entry day-1 holds day 1 (Monday) to 7; Saturday and Sunday get equal second and third
    // values, an empty span, which makes 9 March a closed day.
    for (int day = 1; day <= 7; ++day)
        h[day - 1] = { day, 16, day <= 5 ? 32 : 16 };
    return h;
}

// The check as "overlap:KEY", "hours", "past", "heading", or "refused".
QStringList outcome(const BookingCheck &check)
{
    // A refused check gives only "refused", whatever warnings it also holds.
    if (check.refused)
        return { QStringLiteral("refused") };
    QStringList list;
    // The list keeps the order the warnings came in, one entry per warning.
    for (const BookingWarning &w : check.warnings) {
        switch (w.kind) {
        case WarningKind::Overlap:
            // An overlap is named by the other booking's key, so the rows can tell {B} from {A}.
            list << QStringLiteral("overlap:") + w.other->key;
            break;
        case WarningKind::OutsideHours:
            list << QStringLiteral("hours");
            break;
        case WarningKind::InPast:
            list << QStringLiteral("past");
            break;
        case WarningKind::NoHeading:
            list << QStringLiteral("heading");
            break;
        }
    }
    return list;
}

// The clashes as "BOOKING>OTHER" keys.
QStringList clashKeys(const QList<Clash> &clashes)
{
    QStringList keys;
    // One entry per clash in the order given, so a pair named twice or reversed shows up in the
    // comparison.
    for (const Clash &c : clashes)
        keys << c.booking.key + QLatin1Char('>') + c.other.key;
    return keys;
}

} // namespace

// addColumn and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(Appointment)
Q_DECLARE_METATYPE(std::optional<Appointment>)
Q_DECLARE_METATYPE(QList<AppointmentChange>)

class TestBookingWarnings : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        // saved is the booking as it would be written, read the row as it was read before editing
        // (empty for a new one).
        QTest::addColumn<Appointment>("saved");
        QTest::addColumn<std::optional<Appointment>>("read");
        QTest::addColumn<bool>("resourceKnown");
        QTest::addColumn<QStringList>("expected");

        const Appointment ten = booking(QStringLiteral("{NEW}"), at(10), 30);
        Appointment noHeading = ten;
        noHeading.heading = QStringLiteral("  ");
        // Cancelled 09:30-10:30 lies over {B} but takes no time; uncancelled is the same row made
        // Confirmed.
        Appointment cancelled = booking(QStringLiteral("{NEW}"), at(9, 30), 60, 1, BookingStatus::Cancelled);
        Appointment uncancelled = cancelled;
        uncancelled.details->status = BookingStatus::Confirmed;
        // Friday 1 March 09:00 is before now (Monday 07:00 in check), on an open day and on a day
        // with no other bookings, so only the past warning can fire.
        const Appointment past = booking(QStringLiteral("{OLD}"), at(9, 0, 1), 30);
        Appointment arrived = past;
        arrived.details->status = BookingStatus::Arrived;

        QTest::newRow("free time") << ten << std::optional<Appointment>() << true << QStringList();
        // 09:30-10:30 runs into {B} 09:00-10:00 for half an hour.
        QTest::newRow("overlaps another")
            << booking(QStringLiteral("{NEW}"), at(9, 30), 60) << std::optional<Appointment>() << true
            << QStringList { "overlap:{B}" };
        // 08:30-09:00 touches {A}'s end and {B}'s start; touching ends are no overlap.
        QTest::newRow("ends as another starts") << booking(QStringLiteral("{NEW}"), at(8, 30), 30)
                                                << std::optional<Appointment>() << true << QStringList();
        QTest::newRow("starts as another ends") << booking(QStringLiteral("{NEW}"), at(10), 30)
                                                << std::optional<Appointment>() << true << QStringList();
        // {C} is cancelled, so 11:00-11:30 counts as free.
        QTest::newRow("over a cancelled one") << booking(QStringLiteral("{NEW}"), at(11), 30)
                                              << std::optional<Appointment>() << true << QStringList();
        QTest::newRow("cancelled itself")
            << cancelled << std::optional<Appointment>() << true << QStringList();
        // The row was read cancelled and is saved Confirmed, so it is checked against {B} once
        // more.
        QTest::newRow("taking time again")
            << uncancelled << std::optional<Appointment>(cancelled) << true << QStringList { "overlap:{B}" };
        QTest::newRow("another resource") << booking(QStringLiteral("{NEW}"), at(9, 30), 60, 2)
                                          << std::optional<Appointment>() << true << QStringList();
        // {B} moved from 09:00 to 09:30 lies over the stored {B}; with the same key it is not
        // compared with itself.
        QTest::newRow("its own row moved")
            << booking(QStringLiteral("{B}"), at(9, 30), 60)
            << std::optional<Appointment>(booking(QStringLiteral("{B}"), at(9), 60)) << true << QStringList();
        // 07:30-08:00 is after now (07:00), so the only warning is that it starts before opening.
        QTest::newRow("before opening") << booking(QStringLiteral("{NEW}"), at(7, 30), 30)
                                        << std::optional<Appointment>() << true << QStringList { "hours" };
        // Ending exactly at 16:00 stays within hours, while 15:30 with 60 minutes ends 16:30 and
        // warns.
        QTest::newRow("up to closing") << booking(QStringLiteral("{NEW}"), at(15, 30), 30)
                                       << std::optional<Appointment>() << true << QStringList();
        QTest::newRow("past closing") << booking(QStringLiteral("{NEW}"), at(15, 30), 60)
                                      << std::optional<Appointment>() << true << QStringList { "hours" };
        // Day 9 is Saturday, closed by hours().
        QTest::newRow("on a closed day") << booking(QStringLiteral("{NEW}"), at(10, 0, 9), 30)
                                         << std::optional<Appointment>() << true << QStringList { "hours" };
        QTest::newRow("starts in the past")
            << past << std::optional<Appointment>() << true << QStringList { "past" };
        // The same past times as were read, with only the status made Arrived, give no past
        // warning.
        QTest::newRow("a past booking marked as arrived")
            << arrived << std::optional<Appointment>(past) << true << QStringList();
        // A heading of two spaces counts as empty.
        QTest::newRow("empty heading")
            << noHeading << std::optional<Appointment>() << true << QStringList { "heading" };
        // A heading that was already empty when read gives no warning.
        QTest::newRow("heading left empty as it was")
            << noHeading << std::optional<Appointment>(noHeading) << true << QStringList();
        // Without a resource the check refuses, though 10:00-10:30 alone would be free.
        QTest::newRow("column without resource")
            << ten << std::optional<Appointment>() << false << QStringList { "refused" };
    }
    void check()
    {
        QFETCH(Appointment, saved);
        QFETCH(std::optional<Appointment>, read);
        QFETCH(bool, resourceKnown);
        QFETCH(QStringList, expected);
        BookingFacts facts;
        // The stored bookings every check row is measured against, all on resource 1.
        facts.others = { booking(QStringLiteral("{A}"), at(8), 30), booking(QStringLiteral("{B}"), at(9), 60),
            booking(QStringLiteral("{C}"), at(11), 60, 1, BookingStatus::Cancelled) };
        facts.hours = hours();
        // Now is Monday 07:00, so only the booking on 1 March is past and 07:30 is not.
        facts.now = at(7);
        facts.resourceKnown = resourceKnown;
        QCOMPARE(outcome(checkBooking(saved, read, facts)), expected);
    }

    // The other booking's times as hours and minutes, whatever the regional short time format
    // shows (seconds, a 12-hour clock), with the regional separator.
    void overlapNamesTheOtherBooking_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("times");
        // Every row expects hours and minutes with the row's separator, even where the format adds
        // seconds or AM/PM.
        QTest::newRow("Danish") << "HH:mm"
                                << ":"
                                << "10:00-11:00";
        QTest::newRow("a format with seconds") << "HH:mm:ss"
                                               << ":"
                                               << "10:00-11:00";
        QTest::newRow("12-hour") << "h:mm AP"
                                 << ":"
                                 << "10:00-11:00";
        QTest::newRow("a dot between") << "HH.mm"
                                       << "."
                                       << "10.00-11.00";
    }
    void overlapNamesTheOtherBooking()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, separator);
        QFETCH(QString, times);
        RegionalSettings regional = RegionalSettings::danish();
        regional.shortTimeFormat = timeFormat;
        // Only the first character of the separator string is used.
        regional.timeSeparator = separator.at(0);
        // The other booking runs 10:00-11:00 under Herreklip; the expected text holds the name
        // passed to warningText, those times and that heading.
        BookingWarning warning { WarningKind::Overlap, booking(QStringLiteral("{B}"), at(10), 60) };
        QCOMPARE(warningText(warning, QStringLiteral("Anne Holm"), regional,
                     [](int number) { return builtInLanguageText(1, number); }),
            QStringLiteral("Anne Holm har allerede en aftale %1: Herreklip. Gem alligevel?").arg(times));
    }

    // The clashes of a write of 20 bookings in one question: in time order, whatever order they
    // came in, the first ten named and the rest counted.
    void clashListNamesTheFirstTen_data()
    {
        QTest::addColumn<int>("clashes");
        QTest::addColumn<QStringList>("lines");
        // %1 is the clash count; the 20 is the size of the write passed to question.
        const QString header = QStringLiteral("Der er advarsler for %1 af de 20 aftaler i rækken:");
        const QString day = QStringLiteral("%1-03-2024 10:00-11:00: i fortiden");
        const QString question = QStringLiteral("Gem alle aftalerne i rækken alligevel?");
        QStringList ten { header.arg(10) };
        // Day n padded to two digits, so 1 gives "01-03-2024".
        for (int n = 1; n <= 10; ++n)
            ten << day.arg(n, 2, 10, QLatin1Char('0'));
        // The question follows an empty line, which splitting on newlines turns into an empty
        // string.
        QTest::newRow("one") << 1 << QStringList { header.arg(1), day.arg("01"), QString(), question };
        QTest::newRow("ten, all named") << 10 << ten + QStringList { QString(), question };
        // newRow has already stored its own copy of ten, so this new header only reaches the
        // twelve row.
        ten[0] = header.arg(12);
        QTest::newRow("twelve, two counted")
            << 12 << ten + QStringList { QStringLiteral("og 2 flere"), QString(), question };
    }
    void clashListNamesTheFirstTen()
    {
        QFETCH(int, clashes);
        ClashList list;
        // {OK} on 20 March has no warnings and must not count, so size equals clashes.
        list.add(booking(QStringLiteral("{OK}"), at(10, 0, 20), 60), {});
        // Added from the latest day back to day 1, so the ascending days expected show the list
        // sorting by time.
        for (int n = clashes; n >= 1; --n)
            list.add(
                booking(QStringLiteral("{%1}").arg(n), at(10, 0, n), 60), { { WarningKind::InPast, {} } });
        QCOMPARE(list.size(), clashes);
        // QTEST compares the split text with the lines column of the current row.
        QTEST(list.question(20, RegionalSettings::danish(),
                      [](int number) { return builtInLanguageText(1, number); })
                  .split(QLatin1Char('\n')),
            "lines");
    }

    // Rows written together against the bookings as they stand with them written: {A} 08:00,
    // {B} 09:00-10:00, {C} 11:00 cancelled.
    void groupClashes_data()
    {
        QTest::addColumn<QList<AppointmentChange>>("group");
        QTest::addColumn<QStringList>("expected");
        // A new row: nothing before, the booking after.
        const auto added = [](const QString &key, const QDateTime &start, int minutes) {
            return AppointmentChange { std::nullopt, booking(key, start, minutes) };
        };
        // {S} is not among the stored others, so the groupClashes slot only adds its moved
        // version.
        const Appointment stored = booking(QStringLiteral("{S}"), at(12), 60);
        const Appointment atNine = booking(QStringLiteral("{B}"), at(9), 60);
        Appointment renamed = atNine;
        renamed.heading = QStringLiteral("Farvning");

        QTest::newRow("free time") << QList<AppointmentChange> { added(QStringLiteral("{N}"), at(13), 60) }
                                   << QStringList();
        // {N} 09:30-10:30 lies over {B}; {M} at 13:00 is free, so there is one clash.
        QTest::newRow("over a stored booking") << QList<AppointmentChange> {
            added(QStringLiteral("{N}"), at(9, 30), 60), added(QStringLiteral("{M}"), at(13), 60)
        } << QStringList { "{N}>{B}" };
        // {N} and {M} overlap each other; the pair appears once, with {N}, first in the group and
        // in time, as the booking.
        QTest::newRow("over each other, named once") << QList<AppointmentChange> {
            added(QStringLiteral("{N}"), at(13), 60), added(QStringLiteral("{M}"), at(13, 30), 60)
        } << QStringList { "{N}>{M}" };
        QTest::newRow("over a cancelled one")
            << QList<AppointmentChange> { added(QStringLiteral("{N}"), at(11), 30) } << QStringList();
        // {S} moved to 08:00-09:30 covers {A} 08:00-08:30 and the first half hour of {B}, giving
        // two clashes in that order.
        QTest::newRow("moved onto another")
            << QList<AppointmentChange> { { stored, booking(QStringLiteral("{S}"), at(8), 90) } }
            << QStringList { "{S}>{A}", "{S}>{B}" };
        // {B} renamed keeps its times and gives no clash.
        QTest::newRow("only its heading changed")
            << QList<AppointmentChange> { { atNine, renamed } } << QStringList();
        // Though renamed {B} comes first in the group, only {N} is expected as the clashing
        // booking.
        QTest::newRow("over a row whose heading changed with it")
            << QList<AppointmentChange> { { atNine, renamed }, added(QStringLiteral("{N}"), at(9, 30), 60) }
            << QStringList { "{N}>{B}" };
        // A deleted row leaves others and can't clash.
        QTest::newRow("deleted") << QList<AppointmentChange> { { atNine, std::nullopt } } << QStringList();
    }
    void groupClashes()
    {
        QFETCH(QList<AppointmentChange>, group);
        QFETCH(QStringList, expected);
        QList<Appointment> others
            = { booking(QStringLiteral("{A}"), at(8), 30), booking(QStringLiteral("{B}"), at(9), 60),
                  booking(QStringLiteral("{C}"), at(11), 60, 1, BookingStatus::Cancelled) };
        // As the rows stand with the group written.
        for (const AppointmentChange &change : group) {
            // Each change drops its old row by key and adds its new version if any, so others
            // holds the rows as they would be stored after the write.
            others.removeIf([&](const Appointment &a) { return a.key == change.key(); });
            if (change.after)
                others << *change.after;
        }
        // The leading :: reaches the free function, which the slot of the same name would
        // otherwise hide.
        QCOMPARE(clashKeys(::groupClashes(group, others)), expected);
    }

    // One line a clash with the date, both times and both headings; past ten, a count of the rest.
    void clashList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        // Every clash is the same pair, so the first line is always this one and, up to ten
        // clashes, the last one too.
        const QString first = QStringLiteral("04-03-2024 10:00-11:00 Bo (overlapper 10:30-11:30 Alma)");
        QTest::newRow("one") << 1 << 1 << first;
        QTest::newRow("ten, all named") << 10 << 10 << first;
        QTest::newRow("eleven") << 11 << 11 << QStringLiteral("og 1 flere");
        // 500 clashes still give 11 lines: ten named and "og 490 flere".
        QTest::newRow("five hundred") << 500 << 11 << QStringLiteral("og 490 flere");
    }
    void clashList()
    {
        QFETCH(int, count);
        QFETCH(int, lines);
        QFETCH(QString, last);
        Appointment bo = booking(QStringLiteral("{N}"), at(10), 60);
        bo.heading = QStringLiteral("Bo");
        Appointment alma = booking(QStringLiteral("{B}"), at(10, 30), 60);
        alma.heading = QStringLiteral("Alma");
        // count copies of one Clash of Bo 10:00-11:00 against Alma 10:30-11:30.
        const QList<Clash> clashes(count, Clash { bo, alma });
        // :: again, as this slot shares the free function's name.
        const QStringList shown = ::clashList(clashes, RegionalSettings::danish(), [](int number) {
            return builtInLanguageText(1, number);
        }).split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.first(), QStringLiteral("04-03-2024 10:00-11:00 Bo (overlapper 10:30-11:30 Alma)"));
        QCOMPARE(shown.last(), last);
    }
};

// No widgets are used, so a GUI-less application runs the tests.
QTEST_GUILESS_MAIN(TestBookingWarnings)
#include "tst_bookingwarnings.moc"
