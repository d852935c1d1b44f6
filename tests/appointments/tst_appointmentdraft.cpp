/*
 * Tests, without a window, how the create/edit command builds a draft and what that draft saves. A
 * draft is built either from what the grid picked (newAppointmentDraft) or from a row as read
 * (appointmentDraft). Each slot then checks the texts the draft shows and overwrites draft fields
 * the way typing in the dialog would. It then checks the Appointment that draftAppointment builds
 * from the result. Further slots cover draftWithService, which fills the end, heading, colour and
 * details from a Service and refuses ends past midnight. The last slot covers storedNotes, which
 * joins note lines for storage.
 */
#include "appointments/appointmentdraft.h"
#include "appointments/colourpicker.h"

#include <QTest>

namespace {

// A Monday, the first day the grid shows in the scenario tests.
const QDate monday(2024, 1, 15);

// Builds a time dayOffset days after the fixed Monday, so at(2, 10) is Wednesday at 10:00 and
// at(1, 0) is the midnight that ends Monday.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(monday.addDays(dayOffset), QTime(hour, minute));
}

// Only the name "us" gives the 12-hour settings; any other name, "danish" included, falls to the
// Danish ones.
RegionalSettings regionalNamed(const QString &name)
{
    return name == QLatin1String("us") ? RegionalSettings::usEnglish() : RegionalSettings::danish();
}

// A row as another copy stored it and this one read it.
AppointmentItem readRow(const QDateTime &start, const QDateTime &end, int resource, const QString &heading,
    const QString &notes = {}, qint64 colour = 255)
{
    // Every row gets the same non-empty key and resource, heading, notes and colour as given, then
    // goes through appointmentItem so the edit draft reads it in the form the list holds.
    Appointment row;
    row.key = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    row.start = start;
    row.end = end;
    row.heading = heading;
    row.notes = notes;
    row.colour = colour;
    row.resource = resource;
    return appointmentItem(row);
}

} // namespace

// The create/edit command's decisions without a window: the dialog's draft made from what the
// grid picked or from the appointment as read, and what the accepted draft saves.
class TestAppointmentDraft : public QObject
{
    Q_OBJECT

private slots:
    // A new draft shows its times with seconds and leading zeros, as "08:00:00", under both
    // regional settings; the edit tests below expect "8:00" instead.
    void newAppointmentOnPickedCells_data()
    {
        QTest::addColumn<QDateTime>("pickStart");
        QTest::addColumn<QDateTime>("pickEnd");
        QTest::addColumn<int>("pickResource");
        QTest::addColumn<QString>("regional");
        QTest::addColumn<QString>("typedStart"); // empty: left as shown
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("shownEnd");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<QString>("shownResource");
        QTest::addColumn<QDateTime>("storedStart");
        QTest::addColumn<QDateTime>("storedEnd");
        QTest::addColumn<int>("storedResource");

        // What the grid picks in each view is the scenario tests' part; here the picks they make.
        QTest::newRow("Normal: 10:00 and 10:30 on Wednesday")
            << at(2, 10) << at(2, 11) << 0 << "danish"
            << ""
            << "10:00:00"
            << "11:00:00" << monday.addDays(2) << "0" << at(2, 10) << at(2, 11) << 0;
        // The us settings give the same shown texts and stored times as the Danish ones, so the
        // 12-hour format does not change what the draft shows or stores.
        QTest::newRow("12-hour regional settings store the same")
            << at(2, 10) << at(2, 11) << 0 << "us"
            << ""
            << "10:00:00"
            << "11:00:00" << monday.addDays(2) << "0" << at(2, 10) << at(2, 11) << 0;
        QTest::newRow("Flere dage pr. Ressource., 3 days, window 4..5, position 4")
            << at(1, 8) << at(1, 8, 30) << 5 << "danish"
            << ""
            << "08:00:00"
            << "08:30:00" << monday.addDays(1) << "5" << at(1, 8) << at(1, 8, 30) << 5;
        QTest::newRow("Flere Ressourcer pr dag., 3 days x 2, position 3")
            << at(1, 9) << at(1, 9, 30) << 1 << "danish"
            << ""
            << "09:00:00"
            << "09:30:00" << monday.addDays(1) << "1" << at(1, 9) << at(1, 9, 30) << 1;
        QTest::newRow("after Normal uden Ressource. every position is resource 0")
            << at(3, 10) << at(3, 10, 30) << 0 << "danish"
            << ""
            << "10:00:00"
            << "10:30:00" << monday.addDays(3) << "0" << at(3, 10) << at(3, 10, 30) << 0;
        // Only the start text is replaced; "9" alone is read as 09:00, so the stored span becomes
        // 9:00 to 11:00 while the end is untouched.
        QTest::newRow("an hour typed alone") << at(0, 10) << at(0, 11) << 0 << "danish"
                                             << "9"
                                             << "10:00:00"
                                             << "11:00:00" << monday << "0" << at(0, 9) << at(0, 11) << 0;
        QTest::newRow("an hour typed alone, 12-hour settings")
            << at(0, 10) << at(0, 11) << 0 << "us"
            << "9"
            << "10:00:00"
            << "11:00:00" << monday << "0" << at(0, 9) << at(0, 11) << 0;
        // The pick ends at the next day's 00:00, yet the draft's date stays Monday and the end
        // shows "00:00:00"; saving must put the end back on the following midnight.
        QTest::newRow("ending with the last slot before midnight")
            << at(0, 23, 30) << at(1, 0) << 0 << "danish"
            << ""
            << "23:30:00"
            << "00:00:00" << monday << "0" << at(0, 23, 30) << at(1, 0) << 0;
    }
    void newAppointmentOnPickedCells()
    {
        QFETCH(QDateTime, pickStart);
        QFETCH(QDateTime, pickEnd);
        QFETCH(int, pickResource);
        QFETCH(QString, regional);
        QFETCH(QString, typedStart);
        const RegionalSettings settings = regionalNamed(regional);

        // The pick's fourth field is left empty, and only the time separator of the settings
        // reaches the draft, while draftAppointment below is given the whole settings.
        AppointmentDraft draft
            = newAppointmentDraft({ pickStart, pickEnd, pickResource, QString() }, settings.timeSeparator);

        QTEST(draft.startText, "shownStart");
        QTEST(draft.endText, "shownEnd");
        QTEST(draft.date, "shownDate");
        QTEST(draft.resource, "shownResource");
        QCOMPARE(draft.heading, QString());
        QCOMPARE(draft.noteLines, QStringList());
        // A fresh draft has no heading and no notes, and its colour is SkyBlue, which the saved
        // appointment also gets as a qint64.
        QCOMPARE(draft.colour, ColourPicker::SkyBlue);

        if (!typedStart.isEmpty())
            draft.startText = typedStart;
        // Both kinds of quotes in the heading check that it is stored exactly as typed.
        const QString heading = QStringLiteral("Kunde \"Hansen\" 'VW'");
        draft.heading = heading;
        const Appointment saved = draftAppointment(draft, settings);
        QTEST(saved.start, "storedStart");
        QTEST(saved.end, "storedEnd");
        QTEST(saved.resource, "storedResource");
        QCOMPARE(saved.heading, heading);
        QCOMPARE(saved.notes, QString());
        QCOMPARE(saved.colour, qint64(ColourPicker::SkyBlue));
        // Unlike readRow's fixed key, a draft made from a pick saves with an empty key.
        QCOMPARE(saved.key, QString());
    }

    // Edit drafts show times without seconds and without a leading zero on the hour, as "8:05" and
    // "0:00".
    void editOfTheSelectedBlock_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("shownEnd");
        QTest::addColumn<QString>("typedStart"); // empty: left as shown
        QTest::addColumn<QString>("chosenResource"); // empty: left as shown
        QTest::addColumn<QDateTime>("storedStart");
        QTest::addColumn<QDateTime>("storedEnd");
        QTest::addColumn<int>("storedResource");
        QTest::newRow("unchanged") << at(0, 10) << at(0, 11) << "10:00"
                                   << "11:00"
                                   << ""
                                   << "" << at(0, 10) << at(0, 11) << 1;
        QTest::newRow("only the resource: moved") << at(0, 10) << at(0, 11) << "10:00"
                                                  << "11:00"
                                                  << ""
                                                  << "2" << at(0, 10) << at(0, 11) << 2;
        QTest::newRow("start typed as 9") << at(0, 10) << at(0, 11) << "10:00"
                                          << "11:00"
                                          << "9"
                                          << "" << at(0, 9) << at(0, 11) << 1;
        // Clearing the resource text, marked "none" in the data, saves resource 0.
        QTest::newRow("no resource chosen: resource 0") << at(0, 10) << at(0, 11) << "10:00"
                                                        << "11:00"
                                                        << ""
                                                        << "none" << at(0, 10) << at(0, 11) << 0;
        // The end at the next midnight shows as "0:00", and saving puts it back on the following
        // day, the same rule the midnight slot checks.
        QTest::newRow("ending at midnight keeps its end") << at(0, 23, 30) << at(1, 0) << "23:30"
                                                          << "0:00"
                                                          << ""
                                                          << "" << at(0, 23, 30) << at(1, 0) << 1;
        QTest::newRow("a minute past the hour") << at(0, 8, 5) << at(0, 9) << "8:05"
                                                << "9:00"
                                                << ""
                                                << "" << at(0, 8, 5) << at(0, 9) << 1;
        // The start has 30 seconds the shown "8:00" leaves out; because the saved start is read
        // back from the text, it becomes 8:00 exactly.
        QTest::newRow("seconds the block does not show are not kept")
            << QDateTime(monday, QTime(8, 0, 30)) << at(0, 9) << "8:00"
            << "9:00"
            << ""
            << "" << at(0, 8) << at(0, 9) << 1;
    }
    void editOfTheSelectedBlock()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, typedStart);
        QFETCH(QString, chosenResource);
        const RegionalSettings settings = RegionalSettings::danish();

        // Resource 1 and the heading "Før" let the checks below see both carried into the draft as
        // text.
        AppointmentDraft draft = appointmentDraft(readRow(start, end, 1, "Før"), settings.timeSeparator);

        QTEST(draft.startText, "shownStart");
        QTEST(draft.endText, "shownEnd");
        QCOMPARE(draft.date, start.date());
        QCOMPARE(draft.resource, QStringLiteral("1"));
        QCOMPARE(draft.heading, QStringLiteral("Før"));

        if (!typedStart.isEmpty())
            draft.startText = typedStart;
        // "none" is only a marker for clearing the field; an empty column leaves the shown
        // resource as it was.
        if (chosenResource == QLatin1String("none"))
            draft.resource.clear();
        else if (!chosenResource.isEmpty())
            draft.resource = chosenResource;
        const Appointment saved = draftAppointment(draft, settings);
        QTEST(saved.start, "storedStart");
        QTEST(saved.end, "storedEnd");
        QTEST(saved.resource, "storedResource");
        QCOMPARE(saved.heading, QStringLiteral("Før"));
    }

    // Opened and confirmed without a change, an appointment saves what was stored.
    void anUnchangedEditKeepsWhatIsStored_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<qint64>("colour");
        QTest::addColumn<QString>("notes");
        // The colour is passed back as read, whatever value it holds, including ones the picker
        // does not list.
        QTest::newRow("a colour none of the twenty has") << "A" << qint64(1234567) << "";
        QTest::newRow("the value of no colour") << "A" << qint64(-16777216) << "";
        QTest::newRow("a listed colour") << "A" << qint64(32768) << "";
        // A 40000-character heading must come back whole, with nothing cut.
        QTest::newRow("a long heading") << QString(40000, QLatin1Char('x')) << qint64(255) << "";
        // Every stored line ends with CR LF, the last one too.
        QTest::newRow("several lines and an empty last line")
            << "A" << qint64(255) << "Ring først\r\nKode 1234\r\n\r\n";
        // The notes go through the draft's lines and back, so empty lines in between and at the
        // end must each survive as their own CR LF.
        QTest::newRow("empty lines between and two at the end")
            << "A" << qint64(255) << "a\r\n\r\nb\r\n\r\n\r\n";
        QTest::newRow("only an empty line") << "A" << qint64(255) << "\r\n";
    }
    void anUnchangedEditKeepsWhatIsStored()
    {
        QFETCH(QString, heading);
        QFETCH(qint64, colour);
        QFETCH(QString, notes);
        const AppointmentItem read = readRow(at(0, 10), at(0, 11), 3, heading, notes, colour);
        const RegionalSettings settings = RegionalSettings::danish();

        const Appointment saved = draftAppointment(appointmentDraft(read, settings.timeSeparator), settings);

        QCOMPARE(saved.heading, heading);
        QCOMPARE(saved.colour, colour);
        // The notes are compared as UTF-8, so each CR, LF and the "ø" must match exactly.
        QCOMPARE(saved.notes.toUtf8(), notes.toUtf8());
        QCOMPARE(saved.start, read.start);
        QCOMPARE(saved.end, read.end);
        QCOMPARE(saved.resource, 3);
    }

    // Each row types "9:15:30" to "10:45:59"; the short time format decides whether seconds
    // survive, and "HH:mm" cuts 10:45:59 to 10:45 rather than rounding it.
    void timesAreStoredAsTheShortTimeFormatShowsThem_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QTime>("storedStart");
        QTest::addColumn<QTime>("storedEnd");
        // Typed: 9:15:30 to 10:45:59.
        QTest::newRow("hours and minutes: seconds dropped") << "HH:mm" << QTime(9, 15) << QTime(10, 45);
        QTest::newRow("with seconds: kept") << "HH:mm:ss" << QTime(9, 15, 30) << QTime(10, 45, 59);
        QTest::newRow("12-hour with a marker and seconds")
            << "h:mm:ss AP" << QTime(9, 15, 30) << QTime(10, 45, 59);
    }
    void timesAreStoredAsTheShortTimeFormatShowsThem()
    {
        QFETCH(QString, timeFormat);
        RegionalSettings settings = RegionalSettings::danish();
        // Only the short time format changes; the Danish time separator stays.
        settings.shortTimeFormat = timeFormat;
        AppointmentDraft draft;
        draft.date = monday;
        draft.startText = QStringLiteral("9:15:30");
        draft.endText = QStringLiteral("10:45:59");
        const Appointment saved = draftAppointment(draft, settings);
        QTEST(saved.start.time(), "storedStart");
        QTEST(saved.end.time(), "storedEnd");
        QCOMPARE(saved.start.date(), monday);
        QCOMPARE(saved.end.date(), monday);
    }

    // From these rows, an end of exactly midnight after a later start moves to the next day. Any
    // other end, even one before the start, stays on the draft's date.
    void midnight_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("endDay"); // days after the draft's date
        QTest::newRow("from 23:30 to 00:00: the midnight that ends the day") << "23:30"
                                                                             << "00:00" << 1;
        QTest::newRow("from 00:00 to 00:00: the same day") << "00:00"
                                                           << "00:00" << 0;
        QTest::newRow("from 10:00 to 09:00: kept as typed") << "10:00"
                                                            << "09:00" << 0;
        // "0" alone is read as hour 0, so after 00:01 it is the midnight that ends the day.
        QTest::newRow("from 00:01 to 0: the next day") << "00:01"
                                                       << "0" << 1;
    }
    void midnight()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, endDay);
        AppointmentDraft draft;
        draft.date = monday;
        draft.startText = start;
        draft.endText = end;
        const Appointment saved = draftAppointment(draft, RegionalSettings::danish());
        QCOMPARE(saved.start.date(), monday);
        QCOMPARE(saved.end.date(), monday.addDays(endDay));
    }

    // A kind picked in the dialog: its length from "Fra:", refused where it ends past midnight.
    void kindSetsTheEnd_data()
    {
        // taken says whether draftWithService returns a draft at all; end and heading are checked
        // only when it does.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("typedHeading");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("heading");
        QTest::newRow("30 minutes from 10:00, empty heading filled")
            << "10:00" << 30 << "" << true << "10:30:00"
            << "Herreklip";
        QTest::newRow("a typed heading stays") << "10:00" << 30 << "Bo" << true << "10:30:00"
                                               << "Bo";
        // 23:30 plus 30 minutes reaches 24:00, which is accepted and shown as "00:00:00".
        QTest::newRow("up to midnight: the day's end") << "23:30" << 30 << "" << true << "00:00:00"
                                                       << "Herreklip";
        // 23:45 plus 30 ends at 00:15 the next day, so no draft comes back.
        QTest::newRow("past midnight: refused") << "23:45" << 30 << "" << false << ""
                                                << "";
        // A full 1440 minutes from 00:00 is refused, even though it would also end at a midnight.
        QTest::newRow("a whole day from 00:00: refused") << "00:00" << 1440 << "" << false << ""
                                                         << "";
        // A start text that is not a time leaves nothing to count from, so the kind is refused.
        QTest::newRow("no start time: refused") << "1x" << 30 << "" << false << ""
                                                << "";
    }
    void kindSetsTheEnd()
    {
        QFETCH(QString, start);
        QFETCH(int, minutes);
        QFETCH(QString, typedHeading);
        AppointmentDraft draft;
        draft.date = monday;
        draft.startText = start;
        draft.endText = QStringLiteral("11:00");
        draft.heading = typedHeading;
        // The details start with no service, and the end text 11:00 is there to be replaced.
        draft.details = BookingDetails { 7, std::nullopt, BookingStatus::Confirmed };
        // The kind's number 3 and colour 0x00FF00 are what the picked draft must take over.
        const Service kind { 3, QStringLiteral("Herreklip"), minutes, 0x00FF00 };
        const std::optional<AppointmentDraft> picked
            = draftWithService(draft, kind, RegionalSettings::danish());
        QTEST(picked.has_value(), "taken");
        if (!picked)
            return;
        QTEST(picked->endText, "end");
        QTEST(picked->heading, "heading");
        QCOMPARE(picked->colour, 0x00FF00);
        // The service field becomes the kind's number, while the first field and the status stay
        // as they were.
        QCOMPARE(picked->details, (BookingDetails { 7, 3, BookingStatus::Confirmed }));
        // Saving the picked draft keeps its details unchanged.
        QCOMPARE(draftAppointment(*picked, RegionalSettings::danish()).details, picked->details);
    }

    void storedNotes_data()
    {
        // Each line is followed by CR LF, the last one too; no lines give an empty string, and a
        // single empty line gives "\r\n".
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("stored");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("one") << QStringList { "a" } << "a\r\n";
        QTest::newRow("an empty line between") << QStringList { "a", "", "b" } << "a\r\n\r\nb\r\n";
        QTest::newRow("only an empty line") << QStringList { "" } << "\r\n";
    }
    void storedNotes()
    {
        QFETCH(QStringList, lines);
        // The global storedNotes is named with :: because this slot's own name hides it.
        QTEST(::storedNotes(lines), "stored");
    }
};

// The tests open no window, so they run under a GUI-less application.
QTEST_GUILESS_MAIN(TestAppointmentDraft)
#include "tst_appointmentdraft.moc"
