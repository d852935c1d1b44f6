/*
 * Runs the calendar feature through a whole started program. Data rows check that the export and
 * import menu items and the publish table appear only when the settings switch the feature on. The
 * other cases save a booking and poll the test server for its event, import a two-event file
 * through the preview dialog and undo it, and export the shown bookings to a file. calendarsOn
 * builds the settings text each program starts with, and booking builds a one-hour appointment.
 * initTestCase must run first, because it puts the password in the environment and starts
 * m_server, which savedBookingReachesTheServer uses; m_files holds the files the import and export
 * cases write.
 */
#include "app/calendarcommands.h"
#include "app/mainwindow.h"
#include "appointments/appointmentchanges.h"
#include "data/caldav/calendarpublisher.h"
#include "data/caldav/eventfile.h"
#include "data/caldav/publishstore.h"
#include "platform/wallclock.h"
#include "runningprogram.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/radicaleserver.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns INI settings text that turns the feature on. With a server URL it adds a Calendars
// section naming that server and the test server's user; with the default empty URL only the Extra
// section is returned.
QByteArray calendarsOn(const QUrl &server = {})
{
    QByteArray ini = "[Extra]\nCalendars=1\n";
    if (!server.isEmpty())
        ini += "[Calendars]\nServer=" + server.toEncoded() + "\nUser=" + RadicaleServer::user().toUtf8()
            + "\n";
    return ini;
}

// Builds an appointment from 10:00 to 11:00 on RunningProgram::today on the given resource; the
// heading is the only field that differs between callers.
Appointment booking(const QString &heading, int resource = 0)
{
    Appointment a;
    a.start = wallClock(RunningProgram::today, QTime(10, 0));
    a.end = wallClock(RunningProgram::today, QTime(11, 0));
    a.heading = heading;
    a.resource = resource;
    a.colour = 255;
    return a;
}

} // namespace

// The calendars extra as a user meets it: the two items of "Data", the preview before an
// import, undo of a whole import, the file of what is shown, and a saved booking on the server.
class TestCalendarExtra : public QObject
{
    Q_OBJECT

    RadicaleServer m_server;
    // Temporary folder for the import and export files; it lives as long as the test object, so
    // its files stay for the whole run.
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        // The keyring's stand-in: there is no keyring daemon here.
        qputenv("MIRVO_CALDAV_PASSWORD", RadicaleServer::password().toUtf8());
        // start returns an empty string on success and otherwise the reason, which stops the run
        // here with that reason as the failure text.
        const QString why = m_server.start();
        if (!why.isEmpty())
            QFAIL(qPrintable(why));
    }

    // Three settings texts: none at all, the feature set to 0, and the feature set to 1; only the
    // last should make the feature visible.
    void itemsAndTablesFollowTheExtra_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("on");
        QTest::newRow("no key") << QByteArray() << false;
        QTest::newRow("off") << QByteArray("[Extra]\nCalendars=0\n") << false;
        QTest::newRow("on") << calendarsOn() << true;
    }
    void itemsAndTablesFollowTheExtra()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, on);
        RunningProgram program(2, settings);
        QVERIFY(program.started());
        QCOMPARE(program.action(QStringLiteral("ExportCalendar1"))->isVisible(), on);
        QCOMPARE(program.action(QStringLiteral("ImportCalendar1"))->isVisible(), on);
        // The label is checked in every row, so the item carries its text even while hidden.
        QCOMPARE(program.action(QStringLiteral("ExportCalendar1"))->text(),
            QStringLiteral("Eksporter kalender..."));
        // The publish table must exist in the database exactly when the feature is on.
        QCOMPARE(PublishStore(program.window().connection().database()).isPresent(), on);
    }

    // A booking saved in the program is on the server within five seconds, and the settings
    // window says when it was sent.
    void savedBookingReachesTheServer()
    {
        // The server URL is the user's folder on m_server, so publishing goes to the local test
        // server.
        RunningProgram program(2, calendarsOn(m_server.userFolder()));
        QVERIFY(program.started());
        const QString key
            = program.window().appointmentChanges().create(booking(QStringLiteral("Til telefonen")));
        // Reads through otherCopy, a second connection to the program's database, to learn the id
        // of the resource with MekKey 0; the event path is built from that id and the event name
        // bookingEventName derives from the booking key.
        QSqlQuery id(program.otherCopy());
        id.exec(QStringLiteral("SELECT id FROM Res WHERE MekKey = 0"));
        QVERIFY(id.next());
        const QString path = QStringLiteral("mirvo-%1/%2").arg(id.value(0).toString(), bookingEventName(key));
        // An open read would hold the file from the program's writes.
        id.finish();
        // Polls the server for up to 5000 ms until the event file at that path holds the heading
        // as its SUMMARY.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.request("GET", path).body.contains("SUMMARY:Til telefonen"), 5000);

        // QTRY_VERIFY uses the default timeout, so the label may change a little after the upload.
        QTRY_VERIFY(program.control<QLabel>(QStringLiteral("lbCalendarState"))
                        ->text()
                        .startsWith(QStringLiteral("Sidst sendt ")));
    }

    // The preview lists every event with what becomes of it; the import is one step of undo.
    void importPreviewedAndUndoneAsOne()
    {
        // No server URL: the import reads only a local file.
        RunningProgram program(2, calendarsOn());
        QVERIFY(program.started());
        const QString path = m_files.filePath(QStringLiteral("import.ics"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two events with distinct UIDs and headings, neither present in the database, so the
        // preview should mark both as new.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:one\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240115T090000\r\n"
                   "DTEND:20240115T100000\r\nSUMMARY:Første\r\nEND:VEVENT\r\n"
                   "BEGIN:VEVENT\r\nUID:two\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240116T090000\r\n"
                   "DTEND:20240116T100000\r\nSUMMARY:Anden\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        file.close();
        // The file chooser is replaced: an open request gets the import path and a save request an
        // empty string, so no file dialog waits for a user.
        program.window().calendars()->setFileChooser(
            [path](bool save, const QString &) { return save ? QString() : path; });

        // Cancelled, the preview writes nothing.
        QVERIFY(answerDialog(
            QStringLiteral("frmCalendarImport"), [](QDialog *d) { d->reject(); },
            [&] { program.click(QStringLiteral("ImportCalendar1")); }));
        QVERIFY(program.rows().isEmpty());

        QStringList shownRows;
        QString summary;
        QVERIFY(answerDialog(
            QStringLiteral("frmCalendarImport"),
            [&](QDialog *d) {
                auto *rows = d->findChild<QTableWidget *>(QStringLiteral("gridImportRows"));
                for (int r = 0; r < rows->rowCount(); ++r)
                    shownRows << rows->item(r, 0)->text() + QLatin1Char(' ') + rows->item(r, 3)->text();
                summary = d->findChild<QLabel *>(QStringLiteral("lbImportSummary"))->text();
                d->findChild<QPushButton *>(QStringLiteral("bImport"))->click();
            },
            [&] { program.click(QStringLiteral("ImportCalendar1")); }));
        QCOMPARE(shownRows, (QStringList { QStringLiteral("Ny Første"), QStringLiteral("Ny Anden") }));
        // New, changed and unchanged counts: 2, 0 and 0, since the cancelled preview stored
        // nothing before this import.
        QCOMPARE(summary, QStringLiteral("2 nye, 0 ændrede, 0 uændrede"));
        QCOMPARE(program.rows().size(), 2);

        // One undo must remove both imported rows; the conflict callback answers Theirs for any
        // row it is asked about.
        QVERIFY(program.window().appointmentChanges().undo([](StoredRow) { return ConflictChoice::Theirs; }));
        QVERIFY(program.rows().isEmpty());
    }

    // The file holds the bookings of the resources and days shown, and nothing else.
    void exportTakesWhatIsShown()
    {
        // Three resources; both appointments are on resource 0, one today and one 40 days after
        // today.
        RunningProgram program(3, calendarsOn());
        QVERIFY(program.started());
        program.addAppointment(wallClock(RunningProgram::today, QTime(9, 0)),
            wallClock(RunningProgram::today, QTime(10, 0)), 0, QStringLiteral("Vist"));
        // Forty days on lies outside the days shown, so this booking must not appear in the file.
        program.addAppointment(wallClock(RunningProgram::today.addDays(40), QTime(9, 0)),
            wallClock(RunningProgram::today.addDays(40), QTime(10, 0)), 0, QStringLiteral("Senere"));
        const QString path = m_files.filePath(QStringLiteral("export.ics"));
        // Save requests get the export path and open requests an empty string.
        program.window().calendars()->setFileChooser(
            [path](bool save, const QString &) { return save ? path : QString(); });
        // Records the message boxes shown from here on.
        MessageRecorder messages;
        program.click(QStringLiteral("ExportCalendar1"));
        QCOMPARE(messages.texts().size(), 1);
        // Exactly one message, whose text starts with the count 1, the one booking shown.
        QVERIFY(messages.texts().first().startsWith(QStringLiteral("1 aftaler er gemt i ")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("SUMMARY:Vist"));
        QVERIFY(!text.contains("SUMMARY:Senere"));
    }
};

QTEST_MAIN(TestCalendarExtra)
#include "tst_calendarextra.moc"
