/*
 * Checks what the user meets when another workstation changes or deletes an appointment or a
 * resource that is open or shown here. Desk starts a program with two resources, adds one
 * appointment on resource 1, switches the view and selects the block. otherDoes then writes
 * through otherCopy, a second connection, to play the other workstation. The appointment tests run
 * the command inside answerQuestion, which answers the conflict question with "mine" or "theirs"
 * and returns its text. They then compare that text, the stored headings and the blocks the grid
 * shows. The register test deletes a resource through the second connection while the register
 * window is open.
 */
#include "admin/resourceregisterwindow.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentlistwindow.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentstore.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/conflictanswer.h"
#include "testsupport/messagerecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Expected question texts, compared whole with what answerQuestion returns: the first two arise
// when saving in the dialog, the third when deleting.
const QString changedWhileOpen
    = QStringLiteral("Aftalen er ændret på en anden arbejdsstation, efter du åbnede den.");
const QString deletedWhileOpen
    = QStringLiteral("Aftalen er slettet på en anden arbejdsstation, efter du åbnede den.");
const QString changedSinceShown = QStringLiteral(
    "Aftalen er ændret på en anden arbejdsstation, efter den blev vist. Skal den slettes alligevel?");

// What the other workstation does between the user's opening or showing and the command.
enum class Other
{
    Nothing,
    Changes,
    Deletes
};

QStringList subjects(const QList<Appointment> &rows)
{
    QStringList list;
    for (const Appointment &a : rows)
        list.append(a.heading);
    return list;
}

// A program showing one appointment "original" on resource 1, selected in the grid.
struct Desk
{
    // Two resources; the member is built before the constructor body adds the appointment.
    RunningProgram program { 2 };
    QString key;

    // Switches the view with VisRes2, then clicks the centre of the block so it is the grid's
    // selection.
    Desk()
    {
        key = program.addAppointment(QDateTime(RunningProgram::today, QTime(10, 0)),
            QDateTime(RunningProgram::today, QTime(11, 0)), 1, QStringLiteral("original"));
        program.click(QStringLiteral("VisRes2"));
        PlannerGrid &grid = program.grid();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.itemRect(key).center());
    }

    // Another workstation, meanwhile: an older copy's plain update or deletion by key.
    void otherDoes(Other what)
    {
        // Writes through the second connection, so the program's own shown copy no longer matches
        // the row.
        AppointmentStore store(program.otherCopy());
        if (what == Other::Changes) {
            // Reads the current row, changes only the heading to "theirs" and writes it back under
            // the same key.
            Appointment a = *store.findByKey(key);
            a.heading = QStringLiteral("theirs");
            store.update(key, a);
        } else if (what == Other::Deletes) {
            store.remove(key);
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Other)

class TestConflictCommands : public QObject
{
    Q_OBJECT

private slots:
    // The dialog is open on the appointment, another workstation changes or deletes it, the
    // user presses OK: the question shows while the dialog is open, and the answer decides.
    void saveInTheDialog_data()
    {
        QTest::addColumn<Other>("other");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("sameKey");
        // sameKey says whether the stored row keeps the original key; after a deletion a saved row
        // is a new one, so it is false.
        QTest::newRow("unchanged: saved")
            << Other::Nothing << "mine" << QString() << QStringList { "mine" } << true;
        QTest::newRow("changed, overwrite")
            << Other::Changes << "mine" << changedWhileOpen << QStringList { "mine" } << true;
        QTest::newRow("changed, take theirs")
            << Other::Changes << "theirs" << changedWhileOpen << QStringList { "theirs" } << true;
        QTest::newRow("deleted, save again as new")
            << Other::Deletes << "mine" << deletedWhileOpen << QStringList { "mine" } << false;
        QTest::newRow("deleted, drop mine")
            << Other::Deletes << "theirs" << deletedWhileOpen << QStringList {} << false;
    }
    void saveInTheDialog()
    {
        QFETCH(Other, other);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, stored);
        QFETCH(bool, sameKey);
        Desk desk;
        QVERIFY(desk.program.started());

        QString asked;
        bool openWhenAsked = false;
        const bool shown = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                QCOMPARE(
                    qobject_cast<AppointmentDialog *>(dialog)->draft().heading, QStringLiteral("original"));
                auto *heading = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
                heading->selectAll();
                QTest::keyClicks(heading, QStringLiteral("mine"));
                // The other workstation acts after the heading is typed and before OK, so the
                // conflict arises during the save.
                desk.otherDoes(other);
                // The third function records whether the dialog was still open when the question
                // came up.
                asked = answerQuestion(
                    answer, [&] { dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); },
                    [&] { openWhenAsked = dialog->isVisible(); });
                QVERIFY(!dialog->isVisible()); // either answer closes the dialog
            },
            [&] { desk.program.click(QStringLiteral("bOpretRet")); });
        QVERIFY(shown);
        QCOMPARE(asked, question);
        // A question must come while the dialog is open, and none at all when nothing changed.
        QCOMPARE(openWhenAsked, !question.isEmpty());
        const QList<Appointment> rows = desk.program.rows();
        QCOMPARE(subjects(rows), stored);
        // Checked only when a row remains; taking theirs after a deletion stores nothing.
        if (!rows.isEmpty())
            QCOMPARE(rows.first().key == desk.key, sameKey);
        // The grid shows what is stored.
        QCOMPARE(desk.program.shownBlocks().size(), stored.size());
        if (!stored.isEmpty())
            QVERIFY(desk.program.shownBlocks().first().startsWith(stored.first()));
    }

    // "Slet" in the main window and "&Slet" in the list: a row changed since it was shown is
    // deleted only on the user's word; one already deleted elsewhere is simply gone.
    void deleteAfterAnotherWorkstation_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<Other>("other");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("stored");
        // Each case runs twice, from the main window and from the list, with the row name prefixed
        // by where.
        for (const bool fromList : { false, true }) {
            const char *where = fromList ? "list" : "main window";
            QTest::addRow("%s: unchanged, deleted", where)
                << fromList << Other::Nothing << "mine" << QString() << QStringList {};
            QTest::addRow("%s: changed, delete anyway", where)
                << fromList << Other::Changes << "mine" << changedSinceShown << QStringList {};
            QTest::addRow("%s: changed, keep theirs", where)
                << fromList << Other::Changes << "theirs" << changedSinceShown << QStringList { "theirs" };
            QTest::addRow("%s: already deleted, nothing asked", where)
                << fromList << Other::Deletes << "mine" << QString() << QStringList {};
        }
    }
    void deleteAfterAnotherWorkstation()
    {
        QFETCH(bool, fromList);
        QFETCH(Other, other);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, stored);
        Desk desk;
        QVERIFY(desk.program.started());
        MessageRecorder messages;

        QString asked;
        if (fromList) {
            QVERIFY(answerDialog(
                QStringLiteral("frmAftaler"),
                [&](QDialog *list) {
                    desk.otherDoes(other);
                    asked = answerQuestion(answer, [&] {
                        QTest::mouseClick(
                            list->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
                    });
                    // The list's model is read while the list is still open, to check it shows
                    // what is stored after the delete.
                    auto *model = qobject_cast<AppointmentListWindow *>(list)->model();
                    QCOMPARE(model->rowCount(), int(stored.size()));
                    if (!stored.isEmpty())
                        QCOMPARE(model->appointmentAt(0).heading, stored.first());
                    list->accept();
                },
                [&] { desk.program.click(QStringLiteral("Aftaler1")); }));
        } else {
            desk.otherDoes(other);
            // In the main window, Button1 deletes the block that Desk selected.
            asked = answerQuestion(answer, [&] { desk.program.click(QStringLiteral("Button1")); });
        }
        QCOMPARE(asked, question);
        QCOMPARE(subjects(desk.program.rows()), stored);
        QCOMPARE(desk.program.shownBlocks().size(), stored.size());
        // No message is recorded in any of these cases.
        QCOMPARE(messages.texts(), QStringList());
    }

    // The register lists the resources; another workstation deletes one, renumbering the rest.
    // "&Slet" on a resource takes that resource, under its new number, or refuses when it is
    // the one gone.
    void registerDeletesThePickedResource_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("deletedElsewhere");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("left");
        // Five resources; the expected names are the register after the other workstation's
        // deletion.
        QTest::newRow("renumbered: Carl is 2 now")
            << "Carl"
            << "Anne" << QStringList {} << QStringList { "System", "Bo", "Dorte" };
        QTest::newRow("gone: refused with a message")
            << "Carl"
            << "Carl"
            << QStringList { QStringLiteral(
                   "Ressourcen er slettet på en anden arbejdsstation. Intet er slettet.") }
            << QStringList { "System", "Anne", "Bo", "Dorte" };
    }
    void registerDeletesThePickedResource()
    {
        QFETCH(QString, picked);
        QFETCH(QString, deletedElsewhere);
        QFETCH(QStringList, message);
        QFETCH(QStringList, left);
        RunningProgram program(5);
        QVERIFY(program.started());
        MessageRecorder messages;
        QStringList names;
        QVERIFY(answerDialog(
            QStringLiteral("frmRessourcer"),
            [&](QDialog *d) {
                auto *reg = qobject_cast<ResourceRegisterWindow *>(d);
                // Selects the picked resource by its index in RunningProgram::resourceNames, the
                // number it had before any deletion.
                reg->selectResource(RunningProgram::resourceNames.indexOf(picked));
                // A resource list over the second connection finds the number of the resource to
                // delete by its name, and the deletion is made there.
                ResourceListModel theirs(program.otherCopy());
                theirs.reopen();
                for (int row = 0; row < theirs.count(); ++row) {
                    if (theirs.nameAt(row) == deletedElsewhere)
                        ResourceStore(program.otherCopy()).deleteResource(theirs.resourceNumberAt(row));
                }
                // HTMLButton1 deletes the selection, which must follow the renumbered resource or
                // be refused when it is the one gone.
                QTest::mouseClick(
                    reg->findChild<QPushButton *>(QStringLiteral("HTMLButton1")), Qt::LeftButton);
                // Names are read from the main window's resource list while the register is still
                // open, right after the delete.
                auto *resourceList = program.window().resourceList();
                for (int row = 0; row < resourceList->count(); ++row)
                    names.append(resourceList->nameAt(row));
                reg->accept();
            },
            [&] { program.click(QStringLiteral("Kartotek1")); }));
        QCOMPARE(messages.texts(), message);
        QCOMPARE(names, left);
    }
};

QTEST_MAIN(TestConflictCommands)
#include "tst_conflictcommands.moc"
