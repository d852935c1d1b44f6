/*
 * Tests that, with the [Extra] settings turned on in a running program, every way a booking is
 * written meets the overlap warning first, and the booking dialog links customers, services and
 * statuses. Each test starts a RunningProgram from settings text and seeds bookings through the
 * window's AppointmentChanges. It then drives one path while answerQuestions answers the
 * "BookingQuestion" box and returns the texts it was asked. Results are read back through
 * stored(), program.rows() or the detail and customer stores. The helpers build one-hour bookings
 * on the day after RunningProgram::today, and they fill the dialog by typing, as a user would.
 */
#include "app/viewdisplay.h"
#include "appointments/appointmentchanges.h"
#include "appointments/appointmentdialog.h"
#include "appointments/registerchanges.h"
#include "data/bookingdetailsstore.h"
#include "data/customerhistory.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/databasewait.h"
#include "data/ical/calendarimport.h"
#include "data/repeatchoice.h"
#include "platform/errors.h"
#include "platform/userdeclined.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/questionanswers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

namespace {

// Settings text for RunningProgram. bothOn sets Customers, Warnings and DragEdit in [Extra];
// repeatToo swaps DragEdit for Repeat, and only the series test uses it.
const QByteArray bothOn("[Extra]\nCustomers=1\nWarnings=1\nDragEdit=1\n");
const QByteArray repeatToo("[Extra]\nCustomers=1\nWarnings=1\nRepeat=1\n");
// The exact question expected once on every save path in everySavePathAsksFirst, for "Farve" at
// 10:30 against the stored 10:00-11:00 "Herreklip" on Anne.
const QString overlapQuestion
    = QStringLiteral("Anne har allerede en aftale 10:00-11:00: Herreklip. Gem alligevel?");

// The day after the program's today, when every time asked about lies ahead and within the
// built-in opening hours.
QDateTime tomorrow(int hour, int minute = 0)
{
    // The series test's expected text writes its weeks as fixed dates, so this must build on
    // RunningProgram::today rather than the clock.
    return QDateTime(RunningProgram::today.addDays(1), QTime(hour, minute));
}

// Builds a one-hour booking with no key. For example, booking(10, 30, 1, "Farve") runs 10:30-11:30
// and overlaps "Herreklip" 10:00-11:00 by half an hour.
Appointment booking(int hour, int minute, int resource, const QString &heading)
{
    Appointment a;
    a.start = tomorrow(hour, minute);
    a.end = a.start.addSecs(3600);
    a.heading = heading;
    a.resource = resource;
    a.details = BookingDetails();
    return a;
}

// A conflict resolver for edit, move, remove, undo, redo and restore. It ignores the stored row it
// is given and returns Mine every time.
ConflictChoice mine(StoredRow)
{
    return ConflictChoice::Mine;
}

// The rows stored as "start heading", by start.
QStringList stored(const RunningProgram &program)
{
    QStringList list;
    for (const Appointment &a : program.rows())
        list << a.start.toString(QStringLiteral("HH:mm ")) + a.heading;
    return list;
}

void replaceText(QLineEdit *edit, const QString &text)
{
    // Typing goes to the focused field of the active window, as it does for a user; the
    // customer field's completion list only answers while its field has the focus.
    edit->setFocus();
    // Polls until the focus has arrived and fails the test after the timeout, so the keys below
    // never go to a field that is not yet focused.
    QTRY_VERIFY(edit->hasFocus());
    // Selecting all and then pressing Backspace empties the field first. Without it, a time box
    // holding "10:00" would end up as "10:0011:00".
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The dialog's date, times and resource: tomorrow from `hour` for an hour, on Anne.
void setWhen(QDialog *dialog, int hour)
{
    // For example, hour 10 gives tomorrow's date, "10:00" typed in KLfra and "11:00" in KLTil. The
    // times are typed so the combo boxes take them as user input.
    dialog->findChild<QDateEdit *>(QStringLiteral("AftaleDato"))->setDate(tomorrow(hour).date());
    replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLfra"))->lineEdit(),
        QStringLiteral("%1:00").arg(hour));
    replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLTil"))->lineEdit(),
        QStringLiteral("%1:00").arg(hour + 1));
    auto *resource = dialog->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"));
    // findText returns -1 if there is no "Anne" item, and that would leave no resource selected.
    resource->setCurrentIndex(resource->findText(QStringLiteral("Anne")));
}

} // namespace

// Customers, kinds and warnings turned on in a running program: the one door asks before every
// save, the dialog links customers and sets the end from a kind.
class TestCustomerExtra : public QObject
{
    Q_OBJECT

private slots:
    // A booking "Farve" that would overlap Anne's "Herreklip" 10:00-11:00, written by each way a
    // booking is saved; "no" leaves the rows as they were, "yes" saves.
    void everySavePathAsksFirst_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("stored");
        const QStringList alone { "10:00 Herreklip" };
        const QStringList saved { "10:00 Herreklip", "10:30 Farve" };
        const QStringList where { "10:00 Herreklip", "12:00 Farve" };
        // Each of the six paths gets a "no" row and a "yes" row, twelve rows in all.
        for (const char *path : { "create", "edit", "move", "undo", "redo", "restore" }) {
            // For edit and move, Farve is already stored at 12:00, so "no" leaves it there. On the
            // other paths Farve is not stored when the question comes, so "no" leaves only
            // Herreklip.
            const bool moved = QByteArray(path) == "edit" || QByteArray(path) == "move";
            QTest::newRow(qPrintable(QStringLiteral("%1, no").arg(path)))
                << path << "no" << (moved ? where : alone);
            QTest::newRow(qPrintable(QStringLiteral("%1, yes").arg(path))) << path << "yes" << saved;
        }
    }
    void everySavePathAsksFirst()
    {
        QFETCH(QString, path);
        QFETCH(QString, answer);
        // Every test starts its own program, so rows never carry over from one data row to the
        // next.
        RunningProgram program(2, bothOn);
        QVERIFY(program.started());
        AppointmentChanges &door = program.window().appointmentChanges();
        // Written without answering anything: the table is empty, so there is nothing to overlap.
        door.create(booking(10, 0, 1, QStringLiteral("Herreklip")));
        // Runs a command while answering "yes" to one booking question, and returns the texts that
        // were asked.
        const auto yes = [](const std::function<void()> &command) {
            return answerQuestions(QStringLiteral("BookingQuestion"), { QStringLiteral("yes") }, command);
        };

        // Each path gets a booking "Farve" to the point where its next step writes it at 10:30.
        Appointment farve = booking(10, 30, 1, QStringLiteral("Farve"));
        std::function<void()> step;
        if (path == QLatin1String("create")) {
            step = [&] { door.create(farve); };
        } else if (path == QLatin1String("edit") || path == QLatin1String("move")) {
            // At 12:00 this booking overlaps nothing, so create asks no question. Its returned key
            // lets edit and move find the stored row.
            Appointment later = booking(12, 0, 1, QStringLiteral("Farve"));
            later.key = door.create(later);
            later.details = BookingDetails();
            // later is captured by value because it is local to this branch and step runs after
            // the branch ends. farve lives for the whole test, so it is taken by reference.
            step = path == QLatin1String("edit")
                ? std::function<void()>([&, later] { door.edit(later, farve, mine); })
                : [&, later] { door.move(later, farve.start, farve.end, 1, mine); };
        } else {
            // Undo, redo and restore each need Farve stored first. It is written with "yes", which
            // also checks the question text, and its key is kept for remove and the history
            // lookup.
            QCOMPARE(yes([&] { farve.key = door.create(farve); }), QStringList { overlapQuestion });
            if (path == QLatin1String("undo")) {
                // Removing Farve makes undo the step that writes it back at 10:30.
                door.remove(farve, mine);
                step = [&] { door.undo(mine); };
            } else if (path == QLatin1String("redo")) {
                // Undoing the create takes Farve out again, so redo is the step that writes it.
                QVERIFY(door.undo(mine));
                step = [&] { door.redo(mine); };
            } else {
                door.remove(farve, mine);
                // Farve's history holds exactly two records, its creation and its removal. The
                // last one, the deletion, is what restore writes back; it is captured by value.
                const QList<ChangeRecord> records
                    = bookingHistory(program.window().connection().database(), { farve.key });
                QCOMPARE(records.size(), 2);
                step = [&, deleted = records.last()] { door.restore(deleted, mine); };
            }
            // Before the step only Herreklip is stored, so a "no" row ending the same way shows
            // the step wrote nothing.
            QCOMPARE(stored(program), QStringList { "10:00 Herreklip" });
        }

        // A "no" may surface as UserDeclined. Catching it lets the question and the rows still be
        // compared.
        const QStringList asked = answerQuestions(QStringLiteral("BookingQuestion"), { answer }, [&] {
            try {
                step();
            } catch (const UserDeclined &) { }
        });
        QCOMPARE(asked, QStringList { overlapQuestion });
        QTEST(stored(program), "stored");
    }

    // An imported file's bookings are checked as one: one question naming each clash, "no"
    // writes none of them.
    void importAsksOnce_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("no") << "no" << QStringList { "10:00 Herreklip" };
        QTest::newRow("yes") << "yes" << QStringList { "10:00 Herreklip", "10:30 Farve", "13:00 Vask" };
    }
    void importAsksOnce()
    {
        QFETCH(QString, answer);
        RunningProgram program(2, bothOn);
        QVERIFY(program.started());
        AppointmentChanges &door = program.window().appointmentChanges();
        door.create(booking(10, 0, 1, QStringLiteral("Herreklip")));
        // The iCalendar date form that the DTSTART and DTEND lines below need.
        const QString day = RunningProgram::today.addDays(1).toString(QStringLiteral("yyyyMMdd"));
        // Two events: Farve 10:30-11:30 clashes with Herreklip, while Vask 13:00-14:00 clashes
        // with nothing.
        const QByteArray file
            = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mirvo tests//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:%1T103000\r\nDTEND:%1T113000\r\n"
                             "SUMMARY:Farve\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:v\r\nDTSTART:%1T130000\r\nDTEND:%1T140000\r\n"
                             "SUMMARY:Vask\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                  .arg(day)
                  .toUtf8();
        ImportOptions options;
        options.resource = 1;
        // Every day is open 08:00-16:00, so both events fall inside opening hours.
        options.dayHours = [](const QDate &) { return DaySpan { QTime(8, 0), QTime(16, 0) }; };
        options.horizon = tomorrow(0).addYears(1);
        // The file is planned first, without the door; importBookings then writes the whole plan
        // under one question.
        const ImportPlan plan = planImport(program.window().connection().database(), file, options);

        const QStringList asked = answerQuestions(QStringLiteral("BookingQuestion"), { answer }, [&] {
            try {
                door.importBookings(plan);
            } catch (const UserDeclined &) { }
        });
        // Only Farve is named, since Vask clashes with nothing. Yet the "no" row keeps Vask out as
        // well.
        QCOMPARE(asked,
            QStringList { QStringLiteral("Disse aftaler overlapper andre aftaler:\n\n%1 10:30-11:30 Farve "
                                         "(overlapper 10:00-11:00 Herreklip)\n\nGem alligevel?")
                              .arg(tomorrow(0).toString(QStringLiteral("dd-MM-yyyy"))) });
        QTEST(stored(program), "stored");
    }

    // With warnings on, a booking meant for a column that shows no resource is refused with a
    // message, from the door and from the dialog alike; nothing lands on the System resource.
    void noResourceIsRefused()
    {
        MessageRecorder messages;
        RunningProgram program(2, bothOn);
        QVERIFY(program.started());
        AppointmentChanges &door = program.window().appointmentChanges();
        // Resource 4 is the column with no resource. The door refuses by throwing UserDeclined
        // rather than asking.
        QVERIFY_THROWS_EXCEPTION(UserDeclined, door.create(booking(10, 0, 4, QStringLiteral("Herreklip"))));

        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                // Index -1 clears the resource box, which is the dialog's version of the same
                // refusal.
                dialog->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"))->setCurrentIndex(-1);
                replaceText(dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), "Herreklip");
                // Button1 is refused and the dialog stays open; Button2 then closes it so
                // answerDialog can return.
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
                QVERIFY(dialog->isVisible());
                dialog->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
            },
            [&] {
                // The same cell selection and bOpretRet click open the booking dialog in each
                // dialog test.
                program.grid().selectCells(0, 4, 6);
                program.click(QStringLiteral("bOpretRet"));
            });
        const QString refusal = QStringLiteral("Kolonnen viser ingen ressource, så aftalen er ikke gemt.");
        // Two identical messages, one from the door and one from the dialog, and no question
        // asked.
        QCOMPARE(messages.texts(), (QStringList { refusal, refusal }));
        QVERIFY(program.rows().isEmpty());
    }

    // "Kunde:" with a name no customer has offers to make one (no: the dialog stays, nothing
    // saved); "Ydelse:" fills the heading, the colour and the end; "Status:" is stored. A second
    // booking finds the customer as the name is typed and links it without asking.
    void dialogLinksCustomersAndKinds()
    {
        MessageRecorder messages;
        RunningProgram program(2, bothOn);
        QVERIFY(program.started());
        QSqlDatabase db = program.window().connection().database();
        // A 45-minute service with colour 0x0000FF. Its returned id is compared with the stored
        // details below.
        const int kind
            = RegisterChanges(db, nullptr).createService({ 0, QStringLiteral("Herreklip"), 45, 0x0000FF });

        const auto fill
            = [&](QDialog *dialog, const QString &customer, int statusRow, const QStringList &answers) {
                  setWhen(dialog, 10);
                  auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("eKunde"));
                  replaceText(name, customer);
                  auto *service = dialog->findChild<QComboBox *>(QStringLiteral("cbYdelse"));
                  service->setCurrentIndex(1);
                  // setCurrentIndex does not emit activated, the signal for a user's choice.
                  // Emitting it makes the dialog apply the service.
                  emit service->activated(1);
                  dialog->findChild<QComboBox *>(QStringLiteral("cbStatus"))->setCurrentIndex(statusRow);
                  return answerQuestions(QStringLiteral("BookingQuestion"), answers,
                      [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
              };

        QStringList asked;
        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                // "no" to the offer to create the customer keeps the dialog open and saves
                // nothing.
                asked = fill(dialog, QStringLiteral("Kirsten Ølgaard"), 1, { QStringLiteral("no") });
                QVERIFY(dialog->isVisible());
                QCOMPARE(program.rows().size(), 0);
                // The same click offers again; this time "yes" creates the customer and saves the
                // booking.
                asked += answerQuestions(QStringLiteral("BookingQuestion"), { QStringLiteral("yes") },
                    [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
            },
            [&] {
                program.grid().selectCells(0, 4, 6);
                program.click(QStringLiteral("bOpretRet"));
            });
        const QString offer = QStringLiteral("Der er ingen kunde med navnet Kirsten Ølgaard. Opret kunden?");
        QCOMPARE(asked, (QStringList { offer, offer }));
        const QList<Customer> found = CustomerStore(db).search(QStringLiteral("Kirsten"), 10);
        QCOMPARE(found.size(), 1);
        QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].heading, QStringLiteral("Herreklip"));
        QCOMPARE(rows[0].colour, 0x0000FF);
        // The service's 45 minutes replace the 10:00-11:00 that setWhen typed.
        QCOMPARE(rows[0].start.secsTo(rows[0].end), 45 * 60);
        // Status row 1 is stored as Confirmed, beside the new customer's id and the service id.
        QCOMPARE(BookingDetailsStore(db).find(rows[0].key),
            (BookingDetails { found[0].id, kind, BookingStatus::Confirmed }));

        // The second: typed "Kirs", chosen from the completion list.
        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                setWhen(dialog, 12);
                replaceText(dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), "Farve");
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("eKunde"));
                QVERIFY(name->isVisible());
                // A new dialog opens with the customer field empty, so the name below comes only
                // from the completion list.
                QVERIFY(name->text().isEmpty());
                replaceText(name, QStringLiteral("Kirs"));
                QAbstractItemView *list = name->completer()->popup();
                // The popup appears after the typing is processed, so it is polled for.
                QTRY_VERIFY(list->isVisible());
                QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("Kirsten Ølgaard"));
                // Down picks the first match and Return accepts it into the field.
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
                QCOMPARE(name->text(), QStringLiteral("Kirsten Ølgaard"));
                // With an empty answer list, a question about an already known customer would show
                // up in asked.
                asked = answerQuestions(QStringLiteral("BookingQuestion"), {},
                    [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
            },
            [&] {
                program.grid().selectCells(0, 4, 6);
                program.click(QStringLiteral("bOpretRet"));
            });
        QCOMPARE(asked, QStringList());
        rows = program.rows();
        QCOMPARE(rows.size(), 2);
        // Both bookings are linked to the one customer that was created.
        QCOMPARE(CustomerStore(db).bookings(found[0].id).size(), 2);
        QCOMPARE(messages.texts(), QStringList());
    }

    // A weekly series of 8 for a customer, "Bekræftet", two of whose Tuesdays Anne has booked
    // already: one question names both clashes; "no" writes nothing, "yes" all 8, each with the
    // customer and the status. Then one Tuesday alone becomes "Udeblevet".
    void seriesAsksOnceForItsClashes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rows");
        // Two bookings before, one another workstation makes while the question is open.
        QTest::newRow("no") << "no" << 3;
        // For "yes": 2 earlier bookings, 8 in the series and 1 from the other workstation, 11 in
        // all.
        QTest::newRow("yes") << "yes" << 11;
    }
    void seriesAsksOnceForItsClashes()
    {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        RunningProgram program(2, repeatToo);
        QVERIFY(program.started());
        QSqlDatabase db = program.window().connection().database();
        AppointmentChanges &door = program.window().appointmentChanges();
        const auto tuesday
            = [](int week, int hour, int minute = 0) { return tomorrow(hour, minute).addDays(7 * week); };
        // The 10:30-11:30 bookings in weeks 1 and 4 clash with the series' 10:00-11:00, that is,
        // with occurrences 2 and 5 of 8.
        for (const auto &[week, heading] : { std::pair { 1, "Herreklip" }, std::pair { 4, "Farve" } }) {
            Appointment other = booking(10, 30, 1, QString::fromUtf8(heading));
            other.start = tuesday(week, 10, 30);
            other.end = tuesday(week, 11, 30);
            door.create(other);
        }
        const int customer
            = RegisterChanges(db, nullptr).createCustomer({ 0, "Kirsten Ølgaard", {}, {}, {} });

        QStringList asked;
        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                setWhen(dialog, 10);
                replaceText(
                    dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), "Fysioterapi");
                replaceText(dialog->findChild<QLineEdit *>(QStringLiteral("eKunde")), "Kirsten Ølgaard");
                dialog->findChild<QComboBox *>(QStringLiteral("cbStatus"))->setCurrentIndex(1);
                auto *repeat = dialog->findChild<QComboBox *>(QStringLiteral("cbGentag"));
                // The preset's value is used as the box index. Emitting activated makes the dialog
                // react as it does to a user's choice.
                repeat->setCurrentIndex(int(RepeatChoice::Preset::Weekly));
                emit repeat->activated(repeat->currentIndex());
                dialog->findChild<QComboBox *>(QStringLiteral("cbGentagSlut"))->setCurrentIndex(1);
                dialog->findChild<QSpinBox *>(QStringLiteral("seGentagAntal"))->setValue(8);
                // The question holds no lock: another workstation saves at once meanwhile.
                const auto otherSaves = [&](int) {
                    // A zero busy timeout and zero patience make the other save fail at once,
                    // instead of waiting, if the open question held a lock.
                    QSqlQuery(program.otherCopy()).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
                    DatabaseWait::setPatience(0);
                    QString failure;
                    try {
                        // 08:00-09:00 on resource 2 clashes with nothing, so only a lock could
                        // make this save fail.
                        program.addAppointment(tuesday(0, 8), tuesday(0, 9), 2, QStringLiteral("Andetsteds"));
                    } catch (const MirvoError &e) {
                        failure = e.message();
                    }
                    // Patience is reset before the check, so a failing check still leaves it
                    // restored.
                    DatabaseWait::setPatience(-1);
                    QVERIFY2(failure.isEmpty(), qPrintable(failure));
                };
                // answerQuestions runs otherSaves while the question is open; its int argument is
                // not used.
                asked = answerQuestions(
                    QStringLiteral("BookingQuestion"), { answer },
                    [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); },
                    otherSaves);
                // After "no" the dialog may still be open, and Button2 closes it.
                if (dialog->isVisible())
                    dialog->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
            },
            [&] {
                program.grid().selectCells(0, 4, 6);
                program.click(QStringLiteral("bOpretRet"));
            });
        // Only the 2 clashing occurrences of the 8 are listed, in one question.
        QCOMPARE(asked,
            QStringList { "Der er advarsler for 2 af de 8 aftaler i rækken:\n"
                          "23-01-2024 10:00-11:00: overlapper 10:30-11:30: Herreklip\n"
                          "13-02-2024 10:00-11:00: overlapper 10:30-11:30: Farve\n\n"
                          "Gem alle aftalerne i rækken alligevel?" });
        QCOMPARE(program.rows().size(), rows);
        if (answer == QLatin1String("no"))
            return;

        // Every occurrence carries the customer and the status.
        const auto statuses = [&] {
            QList<BookingStatus> found;
            for (const Appointment &a : program.rows()) {
                if (a.heading != QLatin1String("Fysioterapi"))
                    continue;
                const BookingDetails details = BookingDetailsStore(db).find(a.key);
                if (details.customer != customer)
                    return QList<BookingStatus>();
                found << details.status;
            }
            return found;
        };
        QCOMPARE(statuses(), QList<BookingStatus>(8, BookingStatus::Confirmed));

        // "Kun denne": the third Tuesday alone is a no-show.
        QString third;
        // Finds the key of the third occurrence, at week 2, 10:00.
        for (const Appointment &a : program.rows()) {
            if (a.start == tuesday(2, 10))
                third = a.key;
        }
        // Shows that day with resource 1 alone, so the grid holds the booking to select.
        PlannerView view = program.window().view();
        view.day = tuesday(2, 10).date();
        view.firstResource = view.lastResource = 1;
        program.window().display().show(ViewStep { view });
        QVERIFY(program.grid().selectItem(third));
        asked.clear();
        answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                // Status index 3 is expected to be stored as NoShow.
                dialog->findChild<QComboBox *>(QStringLiteral("cbStatus"))->setCurrentIndex(3);
                asked = answerQuestions(QStringLiteral("SeriesQuestion"), { QStringLiteral("onlyThis") },
                    [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });
        QCOMPARE(asked.size(), 1);
        QList<BookingStatus> expected(8, BookingStatus::Confirmed);
        // Index 2 is the third Tuesday, because rows come back in start order.
        expected[2] = BookingStatus::NoShow;
        QCOMPARE(statuses(), expected);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCustomerExtra)
#include "tst_customerextra.moc"
