/*
 * Tests the optional change history. Without an [Extra] History=1 setting the "History1" menu
 * action and the dialog's "bHistory" button stay hidden; with it, they list changes, and a
 * deletion can be restored. Each slot starts its own RunningProgram, adds appointments directly
 * and rereads the grid so the blocks exist before they are selected. Dialogs are driven with
 * answerDialog, which handles the dialog named in its first argument while the action in its third
 * argument opens it, and reports whether the dialog opened. History rows are read only once the
 * model says it has stopped reading.
 */
#include "admin/historymodel.h"
#include "admin/historywindow.h"
#include "app/historycommands.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Settings text passed to RunningProgram to switch the history feature on. The first and last
// slots start without it.
const QByteArray historyOn("[Extra]\nHistory=1\n");

QDateTime at(int hour)
{
    return QDateTime(RunningProgram::today, QTime(hour, 0));
}

// The "before > after" columns of each listed change, once read.
QStringList listed(QDialog *window)
{
    // The cast assumes the opened dialog is a HistoryWindow.
    HistoryModel *model = qobject_cast<HistoryWindow *>(window)->model();
    // Waits up to 20 seconds. On timeout it returns one marker row, so comparisons fail with a
    // readable value instead of reading a half-filled model.
    if (!QTest::qWaitFor([model] { return !model->isReading(); }, 20000))
        return { QStringLiteral("(still reading)") };
    QStringList rows;
    // Each row joins the change column and the after column with a space. For example, "Oprettet"
    // and "15-01-2024 11:00-12:00, 0: Olie" become the compared text.
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->data(model->index(row, HistoryModel::ChangeColumn)).toString() + QLatin1Char(' ')
                + model->data(model->index(row, HistoryModel::AfterColumn)).toString();
    return rows;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void withTheFeatureOffNothingOfItShows()
    {
        // GIVEN no [Extra] section
        RunningProgram program(3);
        QVERIFY(program.started());
        program.addAppointment(at(9), at(10), 0, "Syn");
        program.window().rereadGrid();

        // THEN the menu has no history, and neither has the appointment dialog
        QVERIFY(!program.action(QStringLiteral("History1"))->isVisible());
        bool buttonShown = true;
        // bOpretRet opens the appointment dialog for the selected block, so the block is selected
        // first.
        QVERIFY(program.grid().selectItem(program.rows().first().key));
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                buttonShown = d->findChild<QPushButton *>(QStringLiteral("bHistory"))->isVisible();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));
        QVERIFY(!buttonShown);
        // A null window means no history window was ever made.
        QVERIFY(!program.window().history()->window());
    }

    void theMenuListsEveryChangeAndTheDialogItsAppointments()
    {
        // GIVEN the feature on and two appointments
        MessageRecorder recorder;
        RunningProgram program(3, historyOn);
        QVERIFY(program.started());
        // Different resources, 1 and 0, appear in the listed texts as "1: Syn" and "0: Olie".
        program.addAppointment(at(9), at(10), 1, "Syn");
        const QString olie = program.addAppointment(at(11), at(12), 0, "Olie");
        program.window().rereadGrid();
        QVERIFY(program.action(QStringLiteral("History1"))->isVisible());

        // WHEN "Historik" is chosen in the menu, and in the dialog of "Olie"
        QStringList all, ofOlie;
        // Opens the full history from the menu action.
        QVERIFY(answerDialog(
            QStringLiteral("frmHistorik"), [&](QDialog *h) { all = listed(h); },
            [&] { program.click(QStringLiteral("History1")); }));
        QVERIFY(program.grid().selectItem(olie));
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *button = d->findChild<QPushButton *>(QStringLiteral("bHistory"));
                QVERIFY(button->isVisible());
                // A nested answerDialog: the history dialog is opened by a click made inside the
                // appointment dialog's callback.
                QVERIFY(answerDialog(
                    QStringLiteral("frmHistorik"), [&](QDialog *h) { ofOlie = listed(h); },
                    [&] { QTest::mouseClick(button, Qt::LeftButton); }));
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));

        // THEN the menu's lists every change, newest first; the dialog's that appointment's
        QCOMPARE(all.mid(0, 2),
            QStringList(
                { "Oprettet 15-01-2024 11:00-12:00, 0: Olie", "Oprettet 15-01-2024 09:00-10:00, 1: Syn" }));
        // Only the selected appointment's own change is listed, not the one for Syn.
        QCOMPARE(ofOlie, QStringList({ "Oprettet 15-01-2024 11:00-12:00, 0: Olie" }));
        QVERIFY(recorder.shown.isEmpty());
    }

    void aDeletedAppointmentBroughtBackShowsInTheGrid()
    {
        // GIVEN an appointment deleted with "Slet"
        MessageRecorder recorder;
        RunningProgram program(3, historyOn);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(9), at(10), 0, "Syn");
        program.window().rereadGrid();
        QVERIFY(program.grid().selectItem(key));
        // Button1 deletes the selected appointment, which leaves no block in the grid.
        program.click(QStringLiteral("Button1"));
        QCOMPARE(program.shownBlocks(), QStringList());

        // WHEN the deletion is chosen in the history and brought back
        QVERIFY(answerDialog(
            QStringLiteral("frmHistorik"),
            [&](QDialog *h) {
                // The list is read only to wait until the model is filled. Row 0 is then the
                // newest change, which is the deletion.
                listed(h);
                h->findChild<QTableView *>(QStringLiteral("gridHistory"))->selectRow(0);
                QTest::mouseClick(h->findChild<QPushButton *>(QStringLiteral("bRestore")), Qt::LeftButton);
            },
            [&] { program.click(QStringLiteral("History1")); }));

        // THEN it is back under its key, the grid shows it, and Ctrl+Z takes it away again
        QCOMPARE(program.rows().size(), 1);
        // The appointment comes back under the same key it had before the deletion.
        QCOMPARE(program.rows().first().key, key);
        QCOMPARE(program.shownBlocks().size(), 1);
        program.window().activateWindow();
        // The Ctrl+Z shortcut reaches the main window only when it is active, and QTRY waits until
        // the window system has activated it.
        QTRY_COMPARE(QApplication::activeWindow(), &program.window());
        QTest::keyClick(&program.window(), Qt::Key_Z, Qt::ControlModifier);
        // Undo removes the restored appointment again.
        QCOMPARE(program.rows().size(), 0);
        QVERIFY(recorder.shown.isEmpty());
    }

    void turningTheFeatureOnAndOffShowsAndHidesIt()
    {
        RunningProgram program(3);
        QVERIFY(program.started());
        // Applying the preferences at run time shows or hides the menu action without restarting
        // the program.
        DisplayPreferences on = program.window().preferences();
        on.extras.history = true;
        program.window().apply(on);
        QVERIFY(program.action(QStringLiteral("History1"))->isVisible());
        DisplayPreferences off = on;
        off.extras.history = false;
        program.window().apply(off);
        QVERIFY(!program.action(QStringLiteral("History1"))->isVisible());
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
