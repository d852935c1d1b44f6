/*
 * Drives the running program through its appointment commands as a user would, and checks the
 * Schedules rows and grid blocks that result. Each test builds a RunningProgram, often seeds rows
 * through its second connection, then selects cells or clicks a block. It wraps the click that
 * opens a modal window in runAppointmentDialog or answerDialog, whose answer lambda reads the
 * dialog's draft, types into its controls and presses a button while the command's modal loop
 * runs. Results are read back afterwards through rows() and shownBlocks(), and a MessageRecorder
 * shows which messages the program displayed.
 */
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentlistwindow.h"
#include "data/appointmentlistmodel.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// The first day shown, a Monday.
QDate monday(int offset = 0)
{
    // Offsets count days from RunningProgram::today, so monday(2) is the Wednesday of the first
    // week shown and monday(400) lies far outside it.
    return RunningProgram::today.addDays(offset);
}

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    // at(1, 0) is midnight at the end of today, the end the tests expect for a booking in the last
    // slot before midnight.
    return QDateTime(monday(dayOffset), QTime(hour, minute));
}

// What the appointment dialog showed when it opened.
struct Shown
{
    // start and end are the dialog's texts and are compared as strings, so "10:00:00" from cells
    // and "10:00" from a stored row differ.
    QString start;
    QString end;
    QDate date;
    QString resource;
    QString heading;
};

// What the user does in the dialog: texts left empty are left as they are.
struct Answer
{
    // An empty start leaves the time list untouched; heading is tested with isNull instead, so an
    // empty but non-null heading clears the field while a default one leaves it.
    QString start;
    QString heading;
    // -1 leaves the resource list as the dialog set it; any other value becomes the list's current
    // index.
    int resourceRow = -1;
    // false presses Button2, which cancelWritesNothingAndUnselects expects to store nothing.
    bool ok = true;
};

void replaceText(QLineEdit *edit, const QString &text)
{
    // Types as a user does: focus, select all and Backspace clear the field, then the text goes in
    // key by key, so the control gets real key events; an empty text only clears it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Runs `command`, answers the appointment dialog it opens as `answer` says and tells what the
// dialog showed; `opened` is false when no dialog showed.
Shown runAppointmentDialog(const std::function<void()> &command, const Answer &answer, bool *opened = nullptr)
{
    Shown shown;
    const bool wasShown = answerDialog(
        QStringLiteral("frmAftaleTekst"),
        [&](QDialog *d) {
            auto *dialog = qobject_cast<AppointmentDialog *>(d);
            // Read before any answer is typed, so Shown holds what the dialog opened with, not
            // what was saved.
            const AppointmentDraft draft = dialog->draft();
            shown = { draft.startText, draft.endText, draft.date, draft.resource, draft.heading };
            if (!answer.start.isEmpty())
                replaceText(
                    dialog->findChild<QComboBox *>(QStringLiteral("KLfra"))->lineEdit(), answer.start);
            if (!answer.heading.isNull())
                replaceText(
                    dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), answer.heading);
            if (answer.resourceRow >= 0)
                dialog->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"))
                    ->setCurrentIndex(answer.resourceRow);
            // Pressed last, after every change, so the saved draft includes them; a dialog still
            // open afterwards is rejected by answerDialog.
            dialog
                ->findChild<QPushButton *>(answer.ok ? QStringLiteral("Button1") : QStringLiteral("Button2"))
                ->click();
        },
        command);
    // Without opened, a caller can't tell a dialog that never showed from one that showed empty
    // texts.
    if (opened)
        *opened = wasShown;
    return shown;
}

Shown createOrEdit(RunningProgram &program, const Answer &answer, bool *opened = nullptr)
{
    return runAppointmentDialog([&] { program.click(QStringLiteral("bOpretRet")); }, answer, opened);
}

QStringList offered(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList subjects(const QList<Appointment> &rows)
{
    QStringList list;
    for (const Appointment &a : rows)
        list.append(a.heading);
    return list;
}

void clickBlock(PlannerGrid &grid, const QString &key, Qt::MouseButton button = Qt::LeftButton)
{
    // The click lands at the centre of the block's rectangle in viewport coordinates, so the block
    // must be scrolled into view first, as the midnight test does.
    QTest::mouseClick(grid.viewport(), button, {}, grid.itemRect(key).center());
}

} // namespace

// Registers Answer with Qt's meta-type system so QTest::addColumn<Answer> and QFETCH can carry it
// in data rows.
Q_DECLARE_METATYPE(Answer)

class TestAppointmentCommands : public QObject
{
    Q_OBJECT

private slots:
    void createFromSelectedCells_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("us");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QString>("typedStart");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("shownEnd");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<QString>("shownResource");
        QTest::addColumn<QDateTime>("storedStart");
        QTest::addColumn<QDateTime>("storedEnd");
        QTest::addColumn<int>("storedMek");
        QTest::addColumn<int>("blockColumn");

        // The grid starts at 08:00 in rows of 30 minutes: row 4 is 10:00. The draft and save
        // rules have their table without a window (tst_appointmentdraft); these rows are the
        // grid's picks in each view and the regional settings reaching the rules.
        QTest::newRow("Normal: 10:00 and 10:30 on Wednesday")
            << 1 << QStringList() << false << 2 << 4 << 6 << ""
            << "10:00:00"
            << "11:00:00" << monday(2) << "0" << at(2, 10) << at(2, 11) << 0 << 2;
        // With 3 days per resource, position 4 = 1 * 3 + 1: the second day of the window's second
        // resource, hence monday(1) and resource 5.
        QTest::newRow("Flere dage pr. Ressource., 3 days, window 4..5, position 4")
            << 6 << QStringList { "N3Dage1", "VisRes2", "bMekFrem", "bMekFrem" } << false << 4 << 0 << 1 << ""
            << "08:00:00"
            << "08:30:00" << monday(1) << "5" << at(1, 8) << at(1, 8, 30) << 5 << 4;
        // Positions run day by day with two resources each: 3 = 1 * 2 + 1, so day 1 and its second
        // resource, resource 1.
        QTest::newRow("Flere Ressourcer pr dag., 3 days x 2, position 3")
            << 3 << QStringList { "VisMode3", "N3Dage1", "VisRes2" } << false << 3 << 2 << 3 << ""
            << "09:00:00"
            << "09:30:00" << monday(1) << "1" << at(1, 9) << at(1, 9, 30) << 1 << 3;
        // Position 3 here gives Thursday, and the stored resource is 0 although six resources
        // exist.
        QTest::newRow("after Normal uden Ressource. every position is resource 0")
            << 6 << QStringList { "VisRes3", "VisMode1" } << false << 3 << 4 << 5 << ""
            << "10:00:00"
            << "10:30:00" << monday(3) << "0" << at(3, 10) << at(3, 10, 30) << 0 << 3;
        // Only the start is typed; under US settings "9" is read as 09:00, and the end keeps the
        // 11:00 the selected rows gave.
        QTest::newRow("an hour typed alone, 12-hour settings")
            << 1 << QStringList() << true << 0 << 4 << 6 << "9"
            << "10:00:00"
            << "11:00:00" << monday() << "0" << at(0, 9) << at(0, 11) << 0 << 0;
        // Rows 31 to 32 cover 23:30 to midnight, so the end shows as 00:00:00 and is stored on the
        // next day.
        QTest::newRow("ending with the last slot before midnight")
            << 1 << QStringList() << false << 0 << 31 << 32 << ""
            << "23:30:00"
            << "00:00:00" << monday() << "0" << at(0, 23, 30) << at(1, 0) << 0 << 0;
    }
    void createFromSelectedCells()
    {
        QFETCH(int, resources);
        QFETCH(QStringList, clicks);
        QFETCH(bool, us);
        QFETCH(int, position);
        QFETCH(int, firstRow);
        QFETCH(int, endRow);
        QFETCH(QString, typedStart);
        QFETCH(QString, shownStart);
        QFETCH(QString, shownEnd);
        QFETCH(QDate, shownDate);
        QFETCH(QString, shownResource);
        QFETCH(QDateTime, storedStart);
        QFETCH(QDateTime, storedEnd);
        QFETCH(int, storedMek);
        QFETCH(int, blockColumn);

        MessageRecorder recorder;
        // us picks the US English regional settings instead of the Danish default, which the typed
        // hour of one row needs.
        RunningProgram program(
            resources, {}, us ? RegionalSettings::usEnglish() : RegionalSettings::danish());
        QVERIFY(program.started());
        // The clicks come before the selection, so the position is read in the view they leave.
        for (const QString &name : clicks)
            program.click(name);
        // The end row lies past the last selected row: rows 4 to 6 mean rows 4 and 5, 10:00 to
        // 11:00.
        program.grid().selectCells(position, firstRow, endRow);

        // Quotes of both kinds check that the heading is stored and shown verbatim.
        const QString heading = QStringLiteral("Kunde \"Hansen\" 'VW'");
        bool opened = false;
        const Shown shown = createOrEdit(program, { typedStart, heading }, &opened);

        QVERIFY(opened);
        QCOMPARE(shown.start, shownStart);
        QCOMPARE(shown.end, shownEnd);
        QCOMPARE(shown.date, shownDate);
        QCOMPARE(shown.resource, shownResource);
        // A dialog opened on cells starts with no heading.
        QCOMPARE(shown.heading, QString());
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].start, storedStart);
        QCOMPARE(rows[0].end, storedEnd);
        QCOMPARE(rows[0].resource, storedMek);
        QCOMPARE(rows[0].heading, heading);
        QCOMPARE(rows[0].key.size(), 38);
        QCOMPARE(
            program.shownBlocks(), QStringList { QStringLiteral("%1@%2").arg(heading).arg(blockColumn) });
        // Saving leaves no block selected in the grid.
        QCOMPARE(program.grid().model().selectedItemCount(), 0);
        // The recorded texts are joined into the failure message, so a failure shows what the
        // program said.
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
    }

    void theTimeListsOfferEveryRowStartButTheLast_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // From 08:00 to 23:30 in half hours there are 32 row starts; dropping the last gives 31,
        // from 08:00 to 23:00.
        QTest::newRow("no file: 08:00 to 23:30 in half hours") << QByteArray() << 31 << "08:00:00"
                                                               << "23:00:00";
        // 08:00 to 10:00 in quarter hours has nine boundaries; dropping the last leaves 8, ending
        // at 09:45. Ten minutes gives 13 and 12 the same way.
        QTest::newRow("quarter hours from 08:00 to 10:00")
            << QByteArray("[Options]\nDisplayUnit=15\n[ActiveTime]\nStart=16\nStop=20\n") << 8 << "08:00:00"
            << "09:45:00";
        QTest::newRow("ten minutes from 08:00 to 10:00")
            << QByteArray("[Options]\nDisplayUnit=10\n[ActiveTime]\nStart=16\nStop=20\n") << 12 << "08:00:00"
            << "09:50:00";
        // 00:00 to 23:30 in five minutes has 283 boundaries, so 282 are offered and the last is
        // 23:25.
        QTest::newRow("five minutes all day")
            << QByteArray("[Options]\nDisplayUnit=5\n[ActiveTime]\nStart=0\nStop=47\n") << 282 << "00:00:00"
            << "23:25:00";
        // An unknown unit falls back to half hours from 08:00 to 16:00: 17 boundaries, so 16 are
        // offered, the last 15:30.
        QTest::newRow("an unknown unit: the provisional rows 08:00 to 16:00")
            << QByteArray("[Options]\nDisplayUnit=20\n") << 16 << "08:00:00"
            << "15:30:00";
        // A single boundary is also the last, so both lists are empty.
        QTest::newRow("one row: nothing offered")
            << QByteArray("[ActiveTime]\nStart=20\nStop=20\n") << 0 << ""
            << "";
    }
    void theTimeListsOfferEveryRowStartButTheLast()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, count);
        MessageRecorder recorder;
        RunningProgram program(1, settings);
        QVERIFY(program.started());

        QStringList from;
        QStringList to;
        const bool opened = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                // The answer only reads the lists; answerDialog rejects the dialog that stays
                // open.
                from = offered(dialog->findChild<QComboBox *>(QStringLiteral("KLfra")));
                to = offered(dialog->findChild<QComboBox *>(QStringLiteral("KLTil")));
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        QVERIFY(opened);
        QCOMPARE(from.size(), count);
        // The end list must offer exactly what the start list offers.
        QCOMPARE(to, from);
        QTEST(from.value(0), "first");
        // value() instead of at(), so the empty lists compare against empty strings instead of
        // failing on an index of -1.
        QTEST(from.value(count - 1), "last");
        QVERIFY(recorder.shown.isEmpty());
    }

    void typedSecondsAreStoredAsTheShortTimeFormatShowsThem_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QTime>("storedStart");
        QTest::addColumn<QTime>("storedEnd");
        // Typed: 9:15:30 to 10:45:59.
        QTest::newRow("hours and minutes: seconds dropped") << "HH:mm" << QTime(9, 15) << QTime(10, 45);
        QTest::newRow("with seconds: kept") << "HH:mm:ss" << QTime(9, 15, 30) << QTime(10, 45, 59);
        QTest::newRow("hour without a leading zero") << "H:mm" << QTime(9, 15) << QTime(10, 45);
        QTest::newRow("12-hour with a marker, no seconds") << "h:mm AP" << QTime(9, 15) << QTime(10, 45);
        QTest::newRow("12-hour with a marker and seconds")
            << "h:mm:ss AP" << QTime(9, 15, 30) << QTime(10, 45, 59);
    }
    void typedSecondsAreStoredAsTheShortTimeFormatShowsThem()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QTime, storedStart);
        QFETCH(QTime, storedEnd);
        RegionalSettings regional = RegionalSettings::danish();
        // Only the short time format changes; the rest of the Danish settings stay.
        regional.shortTimeFormat = timeFormat;
        MessageRecorder recorder;
        RunningProgram program(1, {}, regional);
        QVERIFY(program.started());
        // Monday's rows 4 to 6 give a draft of 10:00 to 11:00, which the typed times replace.
        program.grid().selectCells(0, 4, 6);

        const bool opened = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLfra"))->lineEdit(), "9:15:30");
                replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLTil"))->lineEdit(), "10:45:59");
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        QVERIFY(opened);
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].start, QDateTime(monday(), storedStart));
        QCOMPARE(rows[0].end, QDateTime(monday(), storedEnd));
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
    }

    void aDialogWithNoResourceChosenStoresOnResource0()
    {
        // GIVEN three resources side by side and cells of resource 2's Monday selected
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        program.click(QStringLiteral("VisRes3"));
        program.grid().selectCells(10, 4, 6);

        // WHEN the dialog's resource is left without a choice and OK is pressed
        QString shownResource;
        QString resourceValue = QStringLiteral("-");
        const bool opened = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *dialog = qobject_cast<AppointmentDialog *>(d);
                shownResource = dialog->draft().resource;
                // Index -1 leaves the list with no current item; the draft's resource then reads
                // as an empty string.
                dialog->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"))->setCurrentIndex(-1);
                resourceValue = dialog->draft().resource;
                replaceText(dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), "Uden");
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        // THEN the booking is stored on resource 0, in the System group
        QVERIFY(opened);
        // The cells of resource 2 made the draft open on "2" before the list was cleared.
        QCOMPARE(shownResource, QStringLiteral("2"));
        QCOMPARE(resourceValue, QString());
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].resource, 0);
        QCOMPARE(rows[0].start, at(0, 10));
        // The empty resource still lands as resource 0, so its block shows in column 0.
        QCOMPARE(program.shownBlocks(), QStringList { "Uden@0" });
        QVERIFY(recorder.shown.isEmpty());
    }

    void aSelectionInTheTimeColumnOpensNoDialog_data()
    {
        QTest::addColumn<bool>("rightClick");
        QTest::newRow("&Opret / ret aftale") << false;
        QTest::newRow("a right click in the time column") << true;
    }
    void aSelectionInTheTimeColumnOpensNoDialog()
    {
        // GIVEN the time column clicked, so that no cell of a day is selected
        QFETCH(bool, rightClick);
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        // The centre of the label for row 4 lies in the time column, outside every day column, so
        // the click selects no position.
        const QPoint timeColumn = grid.geometry().timeLabelRect(4).center().toPoint();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, timeColumn);
        QCOMPARE(grid.model().selectedPosition(), -1);

        // WHEN the user asks for a new appointment
        bool opened = true;
        runAppointmentDialog(
            [&] {
                if (rightClick)
                    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, timeColumn);
                else
                    program.click(QStringLiteral("bOpretRet"));
            },
            { {}, QStringLiteral("Tid"), -1, true }, &opened);

        // THEN the error says so, no dialog opens and nothing is stored
        QVERIFY(!opened);
        QCOMPARE(recorder.texts(), QStringList { "Invalid cell coordinates" });
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
        QCOMPARE(program.rows().size(), 0);

        // AND the program goes on: with a cell selected the dialog opens and stores
        grid.selectCells(1, 4, 6);
        // The dialog opens after the error, so the failed attempt left nothing that blocks the
        // next command.
        createOrEdit(program, { {}, QStringLiteral("Efter") }, &opened);
        QVERIFY(opened);
        QCOMPARE(subjects(program.rows()), QStringList { "Efter" });
    }

    void cancelWritesNothingAndUnselects()
    {
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(0, 10), at(0, 11), 0, "Før");
        // Rows written through the other connection show only after rereadGrid.
        program.window().rereadGrid();
        QCOMPARE(program.shownBlocks(), QStringList { "Før@0" });

        // a new one from cells
        program.grid().selectCells(1, 4, 6);
        bool opened = false;
        // "Ny" is typed, then Button2 pressed; the single remaining row shows nothing was written.
        createOrEdit(program, { {}, QStringLiteral("Ny"), -1, false }, &opened);
        QVERIFY(opened);
        QCOMPARE(subjects(program.rows()), QStringList { "Før" });

        // an existing one from its block
        clickBlock(program.grid(), key);
        QCOMPARE(program.grid().model().selectedItemCount(), 1);
        // A start of "9" and a new heading are typed before cancelling; the stored start stays
        // 10:00.
        const Shown shown = createOrEdit(program, { "9", QStringLiteral("Efter"), -1, false }, &opened);
        QVERIFY(opened);
        QCOMPARE(shown.heading, QStringLiteral("Før"));
        const QList<Appointment> rows = program.rows();
        QCOMPARE(subjects(rows), QStringList { "Før" });
        QCOMPARE(rows[0].start, at(0, 10));
        // Cancelling also clears the block selection.
        QCOMPARE(program.grid().model().selectedItemCount(), 0);
    }

    void editTheSelectedBlock_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("mek");
        QTest::addColumn<int>("blockColumn");
        // Three resources in groups of five days: resource 1's Monday is column 5.
        QTest::newRow("new heading") << Answer { {}, QStringLiteral("Efter") } << "Efter" << at(0, 10) << 1
                                     << 5;
        // Only the resource changes: resource 2's Monday is column 10, five days per resource.
        QTest::newRow("only the resource: moved") << Answer { {}, {}, 2 } << "Før" << at(0, 10) << 2 << 10;
        // Typing "9" moves only the start; the end stays 11:00, as checked below.
        QTest::newRow("start typed as 9") << Answer { "9", {} } << "Før" << at(0, 9) << 1 << 5;
    }
    void editTheSelectedBlock()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, subject);
        QFETCH(QDateTime, start);
        QFETCH(int, mek);
        QFETCH(int, blockColumn);
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(0, 10), at(0, 11), 1, "Før");
        // A second row of resource 1, on Tuesday, checks that the edit touches only the row with
        // key.
        program.addAppointment(at(1, 10), at(1, 11), 1, "Anden");
        program.click(QStringLiteral("VisRes3"));
        clickBlock(program.grid(), key);

        const Shown shown = createOrEdit(program, answer);

        // An edit shows the stored times without seconds, unlike drafts made from cells, which
        // show "10:00:00".
        QCOMPARE(shown.start, QStringLiteral("10:00"));
        QCOMPARE(shown.end, QStringLiteral("11:00"));
        QCOMPARE(shown.date, monday());
        QCOMPARE(shown.resource, QStringLiteral("1"));
        QCOMPARE(shown.heading, QStringLiteral("Før"));
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 2);
        const auto edited
            = std::find_if(rows.begin(), rows.end(), [&](const Appointment &a) { return a.key == key; });
        QVERIFY(edited != rows.end());
        QCOMPARE(edited->heading, subject);
        QCOMPARE(edited->start, start);
        QCOMPARE(edited->end, at(0, 11));
        QCOMPARE(edited->resource, mek);
        QVERIFY(program.shownBlocks().contains(QStringLiteral("%1@%2").arg(subject).arg(blockColumn)));
        QCOMPARE(program.grid().model().selectedItemCount(), 0);
        QVERIFY(recorder.shown.isEmpty());
    }

    void anAppointmentEndingAtMidnightKeepsItsEndWhenEdited()
    {
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(0, 23, 30), at(1, 0), 0, "Sent");
        program.window().rereadGrid();
        QScrollBar *scroll = program.grid().verticalScrollBar();
        // Scrolled to the bottom so the 23:30 block lies in the viewport where clickBlock clicks.
        scroll->setValue(scroll->maximum());
        clickBlock(program.grid(), key);
        QCOMPARE(program.grid().model().selectedItemCount(), 1);

        const Shown shown = createOrEdit(program, { {}, QStringLiteral("Senere") });

        // The end shows as "0:00" and is saved as midnight of the next day, not of the booking's
        // own day.
        QCOMPARE(shown.end, QStringLiteral("0:00"));
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].end, at(1, 0));
        QCOMPARE(program.shownBlocks(), QStringList { "Senere@0" });
    }

    // Cells picked where a booking lies at exactly the same times make a second booking; the
    // first one stays as it was.
    void newAppointmentOnAnExistingSlotIsASecondRow()
    {
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(0, 10), at(0, 11), 0, "Gammel");
        // Rows 4 to 6 of Monday are exactly the 10:00 to 11:00 of the existing row.
        program.grid().selectCells(0, 4, 6);

        createOrEdit(program, { {}, QStringLiteral("Ny") });

        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 2);
        const auto old
            = std::find_if(rows.begin(), rows.end(), [&](const Appointment &a) { return a.key == key; });
        QVERIFY(old != rows.end());
        QCOMPARE(old->heading, QStringLiteral("Gammel"));
        QCOMPARE(subjects(rows).count(QStringLiteral("Ny")), 1);
        // Both rows keep 10:00: the new one didn't move the old one.
        for (const Appointment &row : rows)
            QCOMPARE(row.start, at(0, 10));
    }

    void sletDeletesExactlyTheSelectedBlock()
    {
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        program.addAppointment(at(0, 8), at(0, 9), 0, "A");
        const QString b = program.addAppointment(at(0, 10), at(0, 11), 0, "B");
        program.addAppointment(at(1, 10), at(1, 11), 0, "C");
        program.window().rereadGrid();

        // nothing selected: nothing happens
        program.grid().selectCells(2, 0, 1);
        // click tries an action named Button1 first, then the main window's button of that name.
        program.click(QStringLiteral("Button1"));
        QCOMPARE(subjects(program.rows()), (QStringList { "A", "B", "C" }));

        clickBlock(program.grid(), b);
        program.click(QStringLiteral("Button1"));

        QCOMPARE(subjects(program.rows()), (QStringList { "A", "C" }));
        // With B gone, A stays in Monday's column 0 and C in Tuesday's column 1.
        QCOMPARE(program.shownBlocks(), (QStringList { "A@0", "C@1" }));
        QCOMPARE(program.grid().model().selectedItemCount(), 0);
        QVERIFY(recorder.shown.isEmpty());
    }

    void rightClicks()
    {
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        const QString a = program.addAppointment(at(0, 8), at(0, 9), 0, "A");
        const QString b = program.addAppointment(at(1, 10), at(1, 11), 0, "B");
        program.window().rereadGrid();

        // on a block while another is selected: the dialog is for the clicked one
        clickBlock(grid, a);
        bool opened = false;
        Shown shown = runAppointmentDialog(
            [&] { clickBlock(grid, b, Qt::RightButton); }, { {}, {}, -1, false }, &opened);
        QVERIFY(opened);
        QCOMPARE(shown.heading, QStringLiteral("B"));
        QCOMPARE(shown.date, monday(1));
        // The right click left no block selected once the dialog closed.
        QCOMPARE(grid.model().selectedItemCount(), 0);

        // on an empty cell with no block selected: a new appointment on the selected cells,
        // wherever the click was
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3, 6).center());
        shown = runAppointmentDialog(
            [&] { QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cellRect(0, 12).center()); },
            { {}, {}, -1, false }, &opened);
        QVERIFY(opened);
        QCOMPARE(shown.heading, QString());
        QCOMPARE(shown.start, QStringLiteral("11:00:00"));
        QCOMPARE(shown.end, QStringLiteral("11:30:00"));
        QCOMPARE(shown.date, monday(3));

        // on an empty cell with a block selected: the selected block
        clickBlock(grid, a);
        shown = runAppointmentDialog(
            [&] { QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cellRect(3, 6).center()); },
            { {}, {}, -1, false }, &opened);
        QVERIFY(opened);
        QCOMPARE(shown.heading, QStringLiteral("A"));
        QCOMPARE(shown.date, monday(0));
        // Every dialog here was cancelled, so the two seeded rows are all there are.
        QCOMPARE(program.rows().size(), 2);
        QVERIFY(recorder.shown.isEmpty());
    }

    void theGridAlwaysHasCellsToCreateOn_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<QList<int>>("selected"); // position, first row, end row; empty: none
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("shownEnd");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<QString>("shownResource");
        // The grid starts at 08:00 in rows of 30 minutes: the first cell is 08:00-08:30 today.
        QTest::newRow("at start-up") << 1 << QList<int>() << QStringList() << "08:00:00"
                                     << "08:30:00" << monday() << "0";
        QTest::newRow("another day count") << 1 << QList<int>() << QStringList { "N3Dage1" } << "08:00:00"
                                           << "08:30:00" << monday() << "0";
        QTest::newRow("another view mode") << 3 << QList<int>() << QStringList { "VisMode3" } << "08:00:00"
                                           << "08:30:00" << monday() << "0";
        QTest::newRow("another resource count")
            << 3 << QList<int>() << QStringList { "VisRes3" } << "08:00:00"
            << "08:30:00" << monday() << "0";
        QTest::newRow("another page")
            << 3 << QList<int>() << QStringList { "VisRes1", "bMekFrem" } << "08:00:00"
            << "08:30:00" << monday() << "1";
        QTest::newRow("the grid's next day") << 1 << QList<int>() << QStringList { "next" } << "08:00:00"
                                             << "08:30:00" << monday(1) << "0";
        // Position 2 with rows 4 to 6 gives Wednesday 10:00 to 11:00 as long as that column stays.
        QTest::newRow("a column still shown keeps its cells")
            << 1 << QList<int> { 2, 4, 6 } << QStringList { "N3Dage1" } << "10:00:00"
            << "11:00:00" << monday(2) << "0";
        // Position 4 isn't among the columns after the clicks, so the draft falls back to the
        // first cell.
        QTest::newRow("a column no longer shown gives the first cell")
            << 1 << QList<int> { 4, 4, 6 } << QStringList { "N3Dage1" } << "08:00:00"
            << "08:30:00" << monday() << "0";
        QTest::newRow("the same column on the next page")
            << 3 << QList<int> { 1, 4, 6 } << QStringList { "VisRes1", "bMekFrem" } << "10:00:00"
            << "11:00:00" << monday(1) << "1";
    }
    void theGridAlwaysHasCellsToCreateOn()
    {
        QFETCH(int, resources);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, clicks);
        MessageRecorder recorder;
        RunningProgram program(resources);
        QVERIFY(program.started());
        if (!selected.isEmpty())
            program.grid().selectCells(selected[0], selected[1], selected[2]);
        for (const QString &name : clicks) {
            // "next" names no control: it stands for the grid's next button, a rectangle in the
            // grid's geometry, clicked at its centre.
            if (name == QLatin1String("next")) {
                const QRectF next = program.grid().geometry().nextButtonRect();
                QTest::mouseClick(program.grid().viewport(), Qt::LeftButton, {}, next.center().toPoint());
            } else {
                program.click(name);
            }
        }

        bool opened = false;
        const Shown shown = createOrEdit(program, { {}, {}, -1, false }, &opened);

        // Checked before opened, so any message that explains a missing dialog shows in the
        // failure.
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
        QVERIFY(opened);
        QTEST(shown.start, "shownStart");
        QTEST(shown.end, "shownEnd");
        QTEST(shown.date, "shownDate");
        QTEST(shown.resource, "shownResource");
    }

    void dragsOverSeveralColumnsAndOutOfTheGrid_data()
    {
        QTest::addColumn<QPoint>("from"); // column, row
        QTest::addColumn<QString>("to"); // "cell", "heading", "below"
        QTest::addColumn<QPoint>("toCell");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("shownEnd");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<QString>("shownResource");
        // Three resources of five days each: columns 0..4 resource 0, 5..9 resource 1.
        QTest::newRow("leftwards into another resource's group")
            << QPoint(6, 4) << "cell" << QPoint(3, 5) << "10:00:00"
            << "11:00:00" << monday(3) << "0";
        QTest::newRow("rightwards: the column where it began")
            << QPoint(6, 4) << "cell" << QPoint(8, 5) << "10:00:00"
            << "11:00:00" << monday(1) << "1";
        QTest::newRow("up into the heading: from the first row")
            << QPoint(6, 4) << "heading" << QPoint() << "08:00:00"
            << "10:30:00" << monday(1) << "1";
        QTest::newRow("down out of the grid: to the last row")
            << QPoint(6, 4) << "below" << QPoint() << "10:00:00"
            << "00:00:00" << monday(1) << "1";
    }
    void dragsOverSeveralColumnsAndOutOfTheGrid()
    {
        QFETCH(QPoint, from);
        QFETCH(QString, to);
        QFETCH(QPoint, toCell);
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        program.click(QStringLiteral("VisRes3"));
        PlannerGrid &grid = program.grid();
        QWidget *area = grid.viewport();
        const QPoint start = grid.cellRect(from.x(), from.y()).center();
        QPoint end;
        if (to == QLatin1String("cell"))
            end = grid.cellRect(toCell.x(), toCell.y()).center();
        else if (to == QLatin1String("heading"))
            end = QPoint(start.x(), 5);
        else
            end = QPoint(start.x(), area->height() + 30);

        // Press, move and release are sent separately, so the move happens with the button held,
        // as in a drag.
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        QTest::mouseMove(area, end);
        // Held below the grid, the body scrolls down to its last row.
        if (to == QLatin1String("below"))
            QTRY_COMPARE(grid.model().selectionEndRow(), grid.model().timeLayout().rowCount());
        QTest::mouseRelease(area, Qt::LeftButton, {}, end);

        bool opened = false;
        // Cancelled, so only the selection's draft is read.
        const Shown shown = createOrEdit(program, { {}, {}, -1, false }, &opened);
        QVERIFY(opened);
        QTEST(shown.start, "shownStart");
        QTEST(shown.end, "shownEnd");
        QTEST(shown.date, "shownDate");
        QTEST(shown.resource, "shownResource");
        QVERIFY(recorder.shown.isEmpty());
    }

    void appointmentList()
    {
        // GIVEN resources 0..2 with "2 Ressource" shown, appointments of every resource and date,
        // and the block of resource 1 selected in the grid
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        // B1 and B-later belong to resource 1, C to resource 2 and A to resource 0; B-later lies
        // 400 days ahead, outside the grid but not the list.
        const QString b1 = program.addAppointment(at(0, 9), at(0, 10), 1, "B1");
        program.addAppointment(at(0, 9), at(0, 10), 2, "C");
        program.addAppointment(at(400, 9), at(400, 10), 1, "B-later");
        program.addAppointment(at(0, 11), at(0, 12), 0, "A");
        program.click(QStringLiteral("VisRes2"));
        // Before the list opens, the grid shows A and B1 only.
        QCOMPARE(program.shownBlocks(), (QStringList { "A@0", "B1@5" }));
        clickBlock(program.grid(), b1);

        // WHEN the list is opened, its highlighted row deleted by "&Slet", and it is closed by
        // the close box
        QStringList listed;
        QString highlighted;
        QStringList gridWhileOpen;
        const bool opened = answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *list = qobject_cast<AppointmentListWindow *>(d);
                for (int row = 0; row < list->model()->rowCount(); ++row)
                    listed.append(list->model()->appointmentAt(row).heading);
                const QModelIndexList rows = list->findChild<QTableView *>(QStringLiteral("wwDBGrid1"))
                                                 ->selectionModel()
                                                 ->selectedRows();
                // Only a single selected row counts as highlighted; none or several leave
                // highlighted empty and fail the check below.
                if (rows.size() == 1)
                    highlighted = list->model()->appointmentAt(rows.first().row()).heading;
                QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
                // Taken before close(), so it shows whether the grid changed while the list was
                // still open.
                gridWhileOpen = program.shownBlocks();
                list->close();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); });

        // THEN only resources 0 and 1 were listed, by resource, with the grid's block highlighted;
        // that row went at once, and the grid shows it gone once the list has closed
        QVERIFY(opened);
        // Three rows: A, B1 and B-later; C of resource 2 is absent.
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.first(), QStringLiteral("A"));
        // The order within resource 1 isn't asserted, so its two headings are sorted before
        // comparing.
        QStringList resource1 = listed.mid(1);
        resource1.sort();
        QCOMPARE(resource1, (QStringList { "B-later", "B1" }));
        QCOMPARE(highlighted, QStringLiteral("B1"));
        // C stays although it wasn't listed; only the highlighted B1 was deleted.
        QCOMPARE(subjects(program.rows()), (QStringList { "A", "B-later", "C" }));
        QCOMPARE(gridWhileOpen, (QStringList { "A@0", "B1@5" }));
        QCOMPARE(program.shownBlocks(), QStringList { "A@0" });
        QVERIFY(recorder.shown.isEmpty());
    }

    // The list as the menu command opens it: the window is 642 x 348 with its frame and title
    // bar, the button strip holds its two buttons at their places, the table fills the rest.
    void listWindowHasItsSizeAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // the window's own: its size only
        QTest::newRow("the window inside its frame") << "frmAftaler" << QRect(0, 0, 634, 314);
        QTest::newRow("Panel2 above the strip") << "Panel2" << QRect(0, 0, 634, 273);
        QTest::newRow("Panel1 along the bottom") << "Panel1" << QRect(0, 273, 634, 41);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(472, 8, 75, 25);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(552, 8, 75, 25);
    }
    void listWindowHasItsSizeAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        RunningProgram program(1);
        QVERIFY(program.started());
        QRect shown;
        const bool opened = answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                const QWidget *w = d->objectName() == name ? d : d->findChild<QWidget *>(name);
                if (w)
                    shown = w == d ? QRect(QPoint(), w->size()) : w->geometry();
                // close() ends the list's modal loop, so answerDialog has nothing left to reject.
                d->close();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); });
        QVERIFY(opened);
        QCOMPARE(shown, place);
    }

    void withNoBlockSelectedTheListDeletesOnlyARowTheUserPicks()
    {
        // GIVEN three appointments and no block selected in the grid
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        program.addAppointment(at(0, 9), at(0, 10), 0, "A");
        program.addAppointment(at(1, 9), at(1, 10), 0, "B");
        program.addAppointment(at(2, 9), at(2, 10), 0, "C");
        program.window().rereadGrid();

        QStringList afterFirstSlet;
        QString picked;
        const bool opened = answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *list = qobject_cast<AppointmentListWindow *>(d);
                auto *table = list->findChild<QTableView *>(QStringLiteral("wwDBGrid1"));
                auto *slet = list->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
                // WHEN "&Slet" is pressed after the table got the focus, with nothing highlighted
                table->setFocus();
                QTest::mouseClick(slet, Qt::LeftButton);
                afterFirstSlet = subjects(program.rows());
                // AND once more after the user clicked a row
                const QModelIndex second = list->model()->index(1, AppointmentListModel::SubjectColumn);
                picked = second.data().toString();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
                QTest::mouseClick(slet, Qt::LeftButton);
                list->close();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); });

        // THEN the first press deleted nothing, the second the row the user picked
        QVERIFY(opened);
        QCOMPARE(afterFirstSlet.size(), 3);
        QCOMPARE(subjects(program.rows()).size(), 2);
        QVERIFY(!picked.isEmpty());
        // Checked by heading, so the three seeded headings must be distinct.
        QVERIFY(!subjects(program.rows()).contains(picked));
        QVERIFY(recorder.shown.isEmpty());
    }

    void sletInAnEmptyListDoesNothing()
    {
        MessageRecorder recorder;
        RunningProgram program(2);
        QVERIFY(program.started());
        program.addAppointment(at(0, 9), at(0, 10), 1, "B");
        // -1 stays if the list never showed.
        int rowsListed = -1;
        const bool opened = answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *list = qobject_cast<AppointmentListWindow *>(d);
                // The only booking belongs to resource 1 and the list holds no row, so BitBtn2 has
                // nothing to delete.
                rowsListed = list->model()->rowCount();
                QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
                QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            },
            [&] { program.click(QStringLiteral("Aftaler1")); });
        QVERIFY(opened);
        QCOMPARE(rowsListed, 0);
        QCOMPARE(subjects(program.rows()), QStringList { "B" });
        QVERIFY(recorder.shown.isEmpty());
    }

    void aBookingTypedWhileAnotherCopyHoldsTheDatabaseIsKept()
    {
        // GIVEN another copy holding the database while the user types a new booking
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        program.grid().selectCells(0, 4, 6);
        QStringList errorsAfterFirstOk;
        bool stayedOpen = false;
        QStringList kept;
        // In the order fields returns them: heading, notes as stored, colour, resource, start and
        // end texts, and ISO date.
        const QStringList typed { "Hansen", "Ring først\r\nKode 1234\r\n", "255", "2", "9:15", "13:45",
            monday(3).toString(Qt::ISODate) };
        const auto fields = [](AppointmentDialog *dialog) {
            const AppointmentDraft draft = dialog->draft();
            return QStringList { draft.heading, storedNotes(draft.noteLines), QString::number(draft.colour),
                draft.resource, draft.startText, draft.endText, draft.date.toString(Qt::ISODate) };
        };
        const bool shown = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *dialog = qobject_cast<AppointmentDialog *>(d);
                replaceText(dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift")), typed[0]);
                // Typed with a bare newline and no final one; storedNotes must give back typed[1],
                // with CR LF after every line, the last too.
                dialog->findChild<QPlainTextEdit *>(QStringLiteral("AftaleTekst"))
                    ->setPlainText(QStringLiteral("Ring først\nKode 1234"));
                dialog->findChild<QComboBox *>(QStringLiteral("AftaleFarve"))->setCurrentIndex(9); // Red
                dialog->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"))->setCurrentIndex(2);
                replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLfra"))->lineEdit(), typed[4]);
                replaceText(dialog->findChild<QComboBox *>(QStringLiteral("KLTil"))->lineEdit(), typed[5]);
                dialog->findChild<QDateEdit *>(QStringLiteral("AftaleDato"))->setDate(monday(3));
                // Locked only after the typing, so the dialog opened normally and only the save
                // meets the lock.
                program.lockDatabase();

                // WHEN the user presses OK
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();

                // THEN the error shows and the dialog stays with everything typed
                errorsAfterFirstOk = recorder.texts();
                stayedOpen = dialog->isVisible();
                kept = fields(dialog);

                // WHEN the other copy lets go and the user presses OK again
                program.unlockDatabase();
                // The second OK saves the draft kept from the failed attempt.
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        QVERIFY(shown);
        QCOMPARE(errorsAfterFirstOk, QStringList { QStringLiteral("database is locked") });
        QVERIFY(stayedOpen);
        QCOMPARE(kept, typed);
        // THEN the booking is stored as typed, once
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].heading, typed[0]);
        QCOMPARE(rows[0].notes, typed[1]);
        QCOMPARE(rows[0].colour, 255);
        QCOMPARE(rows[0].resource, 2);
        QCOMPARE(rows[0].start, at(3, 9, 15));
        QCOMPARE(rows[0].end, at(3, 13, 45));
        // No message was added after the first error, so the second save succeeded silently.
        QCOMPARE(recorder.texts(), errorsAfterFirstOk);
    }

    void confirmingAnEditKeepsWhatIsStored_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("notes");
        // Values outside the dialog's colour list must survive an OK that changes nothing.
        QTest::newRow("a colour none of the twenty has") << "A" << 1234567 << "";
        QTest::newRow("the value of no colour") << "A" << -16777216 << "";
        QTest::newRow("a listed colour") << "A" << 32768 << "";
        QTest::newRow("a heading longer than a line edit's default")
            << QString(40000, QLatin1Char('x')) << 255 << "";
        // Every stored line ends with CR LF, the last one too.
        QTest::newRow("several lines and an empty last line")
            << "A" << 255 << "Ring først\r\nKode 1234\r\n\r\n";
        QTest::newRow("empty lines between and two at the end") << "A" << 255 << "a\r\n\r\nb\r\n\r\n\r\n";
        QTest::newRow("only an empty line") << "A" << 255 << "\r\n";
    }
    void confirmingAnEditKeepsWhatIsStored()
    {
        // GIVEN an appointment written by another tool
        QFETCH(QString, subject);
        QFETCH(int, color);
        QFETCH(QString, notes);
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(0, 10), at(0, 11), 0, subject);
        QSqlQuery q(program.otherCopy());
        // Bound values write COLOR and NOTES directly, past the program's own save path.
        q.prepare(QStringLiteral("UPDATE Schedules SET COLOR = ?, NOTES = ? WHERE KEYFIELD = ?"));
        q.addBindValue(color);
        q.addBindValue(notes);
        q.addBindValue(key);
        QVERIFY(q.exec());
        // Reread so the grid holds the changed row before its block is clicked.
        program.window().rereadGrid();

        // WHEN the user opens it and presses OK without changing anything
        clickBlock(program.grid(), key);
        bool opened = false;
        // A default Answer types nothing, keeps the resource and presses OK.
        createOrEdit(program, {}, &opened);

        // THEN it is stored as it was
        QVERIFY(opened);
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].colour, color);
        // Length is compared first, so a heading cut short reports its size instead of a
        // 40000-character difference.
        QCOMPARE(rows[0].heading.size(), subject.size());
        QCOMPARE(rows[0].heading, subject);
        // Compared as UTF-8 bytes, so every CR and LF counts.
        QCOMPARE(rows[0].notes.toUtf8(), notes.toUtf8());
        QVERIFY(recorder.shown.isEmpty());
    }

    void refreshShowsAnotherCopysAppointment()
    {
        MessageRecorder recorder;
        // With this settings file the refresh button bMultiUser is visible from the start.
        RunningProgram program(1, "[Diverse]\nMultiUser=1\n");
        QVERIFY(program.started());
        auto *refresh = program.control<QPushButton>(QStringLiteral("bMultiUser"));
        QVERIFY(refresh->isVisible());
        program.addAppointment(at(1, 9), at(1, 10), 0, "Fra den anden");
        // The row went in through the other connection, so the grid doesn't show it yet.
        QCOMPARE(program.shownBlocks(), QStringList());

        QTest::mouseClick(refresh, Qt::LeftButton);

        // After the refresh, the Tuesday booking shows in column 1.
        QCOMPARE(program.shownBlocks(), QStringList { "Fra den anden@1" });
    }
};

QTEST_MAIN(TestAppointmentCommands)
#include "tst_appointmentcommands.moc"
