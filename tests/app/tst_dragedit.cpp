#include "appointments/appointmentchanges.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmenthistory.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/conflictanswer.h"
#include "testsupport/messagerecorder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray editingOn = "[Extra]\r\nDragEdit=1\r\n";

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(RunningProgram::today.addDays(dayOffset), QTime(hour, minute));
}

// A stored row as "subject day hh:mm-hh:mm resource", the day counted from the first shown.
QString described(const Appointment &a)
{
    return QStringLiteral("%1 %2 %3-%4 %5")
        .arg(a.heading)
        .arg(RunningProgram::today.daysTo(a.start.date()))
        .arg(a.start.time().toString(QStringLiteral("hh:mm")), a.end.time().toString(QStringLiteral("hh:mm")))
        .arg(a.resource);
}

QStringList stored(const RunningProgram &program)
{
    QStringList rows;
    for (const Appointment &a : program.rows())
        rows.append(described(a));
    return rows;
}

// The selected cells as "column:first row-last row".
QString selectedCells(const PlannerGrid &grid)
{
    const CellSelection &s = grid.model().cellSelection();
    return QStringLiteral("%1:%2-%3").arg(s.firstColumn()).arg(s.startRow()).arg(s.endRow() - 1);
}

// A program showing "Eftersyn" on Tuesday 10:00-11:00 of resource 0 (column 1, rows 4 and 5
// of the 30-minute rows from 08:00), with grid editing on or off.
struct Desk
{
    RunningProgram program;
    QString key;

    explicit Desk(bool editing, int resources = 1)
        : program(resources, editing ? editingOn : QByteArray("[Options]\r\nDisplayUnit=30\r\n"))
    {
        key = program.addAppointment(at(1, 10), at(1, 11), 0, QStringLiteral("Eftersyn"));
        program.window().rereadGrid();
    }

    PlannerGrid &grid() { return program.grid(); }
    QWidget *area() { return program.grid().viewport(); }
    QPoint cell(int p, int row) { return grid().cellRect(p, row).center(); }
    QPoint block() { return grid().itemRect(key).center() - QPoint(0, grid().itemRect(key).height() / 4); }
    QPoint lowerEdge() { return grid().itemRect(key).bottomLeft() + QPoint(10, -1); }

    // Presses at `from`, moves to `to` by way of a point half-way, and returns the ghost shown
    // there; `beforeRelease` runs before the button is let go.
    QRect drag(const QPoint &from, const QPoint &to, const std::function<void()> &beforeRelease = {})
    {
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        QTest::mouseMove(area(), (from + to) / 2);
        QTest::mouseMove(area(), to);
        const QRect ghost = grid().ghostRect();
        if (beforeRelease)
            beforeRelease();
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
        return ghost;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // A window just closed (the list) may still hold the activation for a moment.
        program.window().activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &program.window());
        QTest::keyClick(&program.window(), Qt::Key(key), modifiers);
    }
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Y, Qt::ControlModifier); }

    // Double-clicks the block and saves it under a new heading in the appointment dialog.
    void rename(const QString &heading)
    {
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
                edit->setText(heading);
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { QTest::mouseDClick(area(), Qt::LeftButton, {}, block()); }));
    }

    // Books a new appointment on Monday 08:00-09:00 through "&Opret / ret aftale".
    void book(const QString &heading)
    {
        grid().selectCells(0, 0, 2);
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"))->setText(heading);
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));
    }

    // Selects the block `blockKey` and deletes it with "Slet".
    void deleteWithButton(const QString &blockKey)
    {
        QTest::mouseClick(area(), Qt::LeftButton, {}, grid().itemRect(blockKey).center());
        program.click(QStringLiteral("Button1"));
    }

    // Deletes the highlighted row of the appointment list with its "&Slet".
    void deleteFromList()
    {
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *list) {
                list->findChild<QTableView *>(QStringLiteral("wwDBGrid1"))->selectRow(0);
                QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
                list->accept();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); }));
    }
};

} // namespace

class TestDragEdit : public QObject
{
    Q_OBJECT

private slots:
    // A block dragged to another cell lands there in the database, with its length; the ghost
    // showed where, over the cell's rows.
    void aDraggedBlockLandsWhereItIsDropped_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("landed");
        QTest::newRow("two rows down") << 1 << 6 << "Eftersyn 1 11:00-12:00 0";
        QTest::newRow("to Thursday, same time") << 3 << 4 << "Eftersyn 3 10:00-11:00 0";
        QTest::newRow("to Monday 08:00") << 0 << 0 << "Eftersyn 0 08:00-09:00 0";
        QTest::newRow("dropped where grabbed: nothing written") << 1 << 4 << "Eftersyn 1 10:00-11:00 0";
    }
    void aDraggedBlockLandsWhereItIsDropped()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, landed);
        MessageRecorder messages;
        Desk desk(true);
        QVERIFY(desk.program.started());

        // The pointer grabs the block in its first row, 10:00
        const QRect ghost = desk.drag(desk.block(), desk.cell(column, row));

        QCOMPARE(stored(desk.program), QStringList { landed });
        QCOMPARE(desk.program.shownBlocks(), QStringList { QStringLiteral("Eftersyn@%1").arg(column) });
        QCOMPARE(desk.grid().itemRect(desk.key).top(), desk.grid().cellRect(column, row).top());
        QCOMPARE(desk.grid().model().selectedItem().value_or(AppointmentItem()).key, desk.key);
        if (column != 1 || row != 4) {
            QCOMPARE(ghost.top(), desk.grid().cellRect(column, row).top());
            QCOMPARE(ghost.left(), desk.grid().cellRect(column, row).left());
        }
        QVERIFY(desk.grid().ghostRect().isNull());
        QCOMPARE(messages.texts(), QStringList());
    }

    // While a block is dragged, its ghost says the times it would get where it is held.
    void theGhostShowsTheTimesItWouldGet_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("times");
        QTest::newRow("moved two rows down") << false << 1 << 6 << "11:00–12:00";
        QTest::newRow("moved to Thursday 12:00") << false << 3 << 8 << "12:00–13:00";
        QTest::newRow("lower edge to 12:30") << true << 1 << 8 << "10:00–12:30";
    }
    void theGhostShowsTheTimesItWouldGet()
    {
        QFETCH(bool, resize);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, times);
        Desk desk(true);
        QVERIFY(desk.program.started());
        QString shown;
        QRect ghost;
        QImage screen;
        desk.drag(resize ? desk.lowerEdge() : desk.block(), desk.cell(column, row), [&] {
            shown = desk.grid().ghostTimes();
            ghost = desk.grid().ghostRect();
            screen = desk.area()->grab().toImage();
        });
        QCOMPARE(shown, times);
        // The times are written at the ghost's top, dark on light: text, not the shadow.
        const QRect label = ghostLabelRect(ghost, times).toAlignedRect().adjusted(2, 2, -2, -2);
        int dark = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x)
                dark += qGray(screen.pixel(x, y)) < 100;
        }
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QVERIFY(desk.grid().ghostTimes().isEmpty());
    }

    // The selected cells go with the selected block: an undo takes them back with it, and none
    // stay where it had been dropped; a redo takes them there again.
    void theSelectionFollowsTheBlockThroughUndoAndRedo()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        desk.drag(desk.block(), desk.cell(2, 6));
        QCOMPARE(selectedCells(desk.grid()), QStringLiteral("2:6-7"));

        desk.undo();
        QCOMPARE(stored(desk.program), QStringList { "Eftersyn 1 10:00-11:00 0" });
        QCOMPARE(desk.grid().model().selectedItem().value_or(AppointmentItem()).key, desk.key);
        QCOMPARE(selectedCells(desk.grid()), QStringLiteral("1:4-5"));

        desk.redo();
        QCOMPARE(desk.grid().model().selectedItem().value_or(AppointmentItem()).key, desk.key);
        QCOMPARE(selectedCells(desk.grid()), QStringLiteral("2:6-7"));
    }

    // In "Flere Ressourcer pr dag." the column also gives the resource.
    void aBlockDraggedToAnotherResourceColumnMovesThere()
    {
        Desk desk(true, 2);
        QVERIFY(desk.program.started());
        desk.program.click(QStringLiteral("VisMode3"));
        desk.program.click(QStringLiteral("VisRes2"));
        QCOMPARE(desk.program.shownBlocks(), QStringList { "Eftersyn@2" }); // Tuesday, System

        desk.drag(desk.block(), desk.cell(5, 4)); // Wednesday, Anne

        QCOMPARE(stored(desk.program), QStringList { "Eftersyn 2 10:00-11:00 1" });
        QCOMPARE(desk.program.shownBlocks(), QStringList { "Eftersyn@5" });
    }

    void escapeCancelsTheDrag()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        const QRect ghost = desk.drag(desk.block(), desk.cell(3, 8), [&] {
            // Other workstations' changes wait while a block is held: the live re-read asks this
            QVERIFY(desk.grid().isDragging());
            QTest::keyClick(&desk.grid(), Qt::Key_Escape);
            QVERIFY(!desk.grid().isDragging());
            QVERIFY(desk.grid().ghostRect().isNull());
        });
        QVERIFY(!ghost.isNull());
        QCOMPARE(stored(desk.program), QStringList { "Eftersyn 1 10:00-11:00 0" });
        QCOMPARE(desk.program.shownBlocks(), QStringList { "Eftersyn@1" });
    }

    // The lower edge shows the resize cursor and drags the end, a row at least.
    void theLowerEdgeChangesTheEnd_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("landed");
        QTest::newRow("to the end of 12:00-12:30") << 8 << "Eftersyn 1 10:00-12:30 0";
        QTest::newRow("above the start: one row") << 2 << "Eftersyn 1 10:00-10:30 0";
    }
    void theLowerEdgeChangesTheEnd()
    {
        QFETCH(int, row);
        QFETCH(QString, landed);
        Desk desk(true);
        QVERIFY(desk.program.started());
        QTest::mouseMove(desk.area(), desk.lowerEdge());
        QCOMPARE(desk.area()->cursor().shape(), Qt::SizeVerCursor);
        QTest::mouseMove(desk.area(), desk.block());
        QCOMPARE(desk.area()->cursor().shape(), Qt::ArrowCursor);

        desk.drag(desk.lowerEdge(), desk.cell(3, row));

        QCOMPARE(stored(desk.program), QStringList { landed });
    }

    // A drop that cannot be written shows the database's error; nothing is lost or moved.
    void aDropTheDatabaseRefusesLeavesTheBlock()
    {
        MessageRecorder messages;
        Desk desk(true);
        QVERIFY(desk.program.started());
        desk.program.lockDatabase();
        desk.drag(desk.block(), desk.cell(2, 6));
        desk.program.unlockDatabase();

        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(QStringLiteral("locked")),
            qPrintable(messages.texts().first()));
        QCOMPARE(stored(desk.program), QStringList { "Eftersyn 1 10:00-11:00 0" });
        QCOMPARE(desk.program.shownBlocks(), QStringList { "Eftersyn@1" });
        QCOMPARE(desk.grid().itemRect(desk.key).top(), desk.grid().cellRect(1, 4).top());
        QCOMPARE(desk.program.window().appointmentChanges().history().count(), 0);
    }

    // A move onto an appointment another workstation changed meanwhile asks as the dialog does.
    void aDropOnAChangedRowAsks()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        QSqlQuery(desk.program.otherCopy()).exec(QStringLiteral("UPDATE Schedules SET SUBJECT = 'Theirs'"));
        const QString asked
            = answerQuestion(QStringLiteral("theirs"), [&] { desk.drag(desk.block(), desk.cell(1, 8)); });
        QCOMPARE(asked, QStringLiteral("Aftalen er ændret på en anden arbejdsstation, efter du åbnede den."));
        QCOMPARE(stored(desk.program), QStringList { "Theirs 1 10:00-11:00 0" });
    }

    void deleteKeyDeletesTheSelectedAppointment()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        QTest::mouseClick(desk.area(), Qt::LeftButton, {}, desk.block());
        QTest::keyClick(&desk.grid(), Qt::Key_Delete);
        QCOMPARE(stored(desk.program), QStringList());
        QCOMPARE(desk.program.shownBlocks(), QStringList());
    }

    // Move, save from the dialog, new appointment, delete from the list: Ctrl+Z takes them back
    // one by one, Ctrl+Y does them again.
    void undoAndRedoGoThroughEveryKindOfChange()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        QStringList states { stored(desk.program).join(u'|') };
        const auto step = [&] { states.append(stored(desk.program).join(u'|')); };

        desk.drag(desk.block(), desk.cell(2, 6));
        step();
        desk.rename(QStringLiteral("Olie"));
        step();
        desk.book(QStringLiteral("Ny"));
        step();
        desk.deleteFromList(); // the first row by resource and key: one of the two
        step();
        QTest::mouseClick(desk.area(), Qt::LeftButton, {},
            desk.grid().itemRect(desk.grid().model().items().front().key).center());
        QTest::keyClick(&desk.grid(), Qt::Key_Delete);
        step();
        QCOMPARE(stored(desk.program), QStringList());
        const QString firstKey = desk.key;

        for (int i = states.size() - 2; i >= 0; --i) {
            desk.undo();
            QCOMPARE(stored(desk.program).join(u'|'), states[i]);
        }
        QCOMPARE(desk.program.rows().first().key, firstKey);
        desk.undo(); // nothing left to undo
        QCOMPARE(stored(desk.program).join(u'|'), states.first());
        for (int i = 1; i < states.size(); ++i) {
            desk.redo();
            QCOMPARE(stored(desk.program).join(u'|'), states[i]);
        }
    }

    // An undo over a change another workstation made since asks first.
    void undoOverAnotherWorkstationsChangeAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("after");
        QTest::newRow("overwrite") << "mine"
                                   << "Eftersyn 1 10:00-11:00 0";
        QTest::newRow("leave theirs") << "theirs"
                                      << "Theirs 2 11:00-12:00 0";
    }
    void undoOverAnotherWorkstationsChangeAsks()
    {
        QFETCH(QString, answer);
        QFETCH(QString, after);
        Desk desk(true);
        QVERIFY(desk.program.started());
        desk.drag(desk.block(), desk.cell(2, 6));
        QSqlQuery(desk.program.otherCopy()).exec(QStringLiteral("UPDATE Schedules SET SUBJECT = 'Theirs'"));

        const QString asked = answerQuestion(answer, [&] { desk.undo(); });

        QCOMPARE(asked,
            QStringLiteral("Aftalen er ændret på en anden arbejdsstation, efter du ændrede den her. Skal den "
                           "alligevel skrives over?"));
        QCOMPARE(stored(desk.program), QStringList { after });
        QCOMPARE(desk.program.window().appointmentChanges().history().canUndo(),
            answer == QLatin1String("theirs"));
    }

    // Off, as by default: the block stays put and Delete does nothing.
    void offNothingOfItWorks()
    {
        Desk desk(false);
        QVERIFY(desk.program.started());
        const QRect ghost = desk.drag(desk.block(), desk.cell(3, 8));
        QVERIFY(ghost.isNull());
        QTest::mouseClick(desk.area(), Qt::LeftButton, {}, desk.block());
        QTest::keyClick(&desk.grid(), Qt::Key_Delete);
        QCOMPARE(stored(desk.program), QStringList { "Eftersyn 1 10:00-11:00 0" });
        QTest::mouseMove(desk.area(), desk.lowerEdge());
        QCOMPARE(desk.area()->cursor().shape(), Qt::ArrowCursor);
    }

    // Off too, Ctrl+Z undoes the last change made in this copy, and Ctrl+Y makes it again.
    void undoWorksWithEditingOff_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("a booking saved")
            << "book" << QStringList { "Ny 0 08:00-09:00 0", "Eftersyn 1 10:00-11:00 0" };
        QTest::newRow("a booking edited") << "edit" << QStringList { "Olie 1 10:00-11:00 0" };
        QTest::newRow("a booking deleted with Slet") << "delete" << QStringList();
        QTest::newRow("a booking deleted in the list") << "list" << QStringList();
    }
    void undoWorksWithEditingOff()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, changed);
        MessageRecorder messages;
        Desk desk(false);
        QVERIFY(desk.program.started());
        const QStringList before = stored(desk.program);
        if (change == QLatin1String("book"))
            desk.book(QStringLiteral("Ny"));
        else if (change == QLatin1String("edit"))
            desk.rename(QStringLiteral("Olie"));
        else if (change == QLatin1String("delete"))
            desk.deleteWithButton(desk.key);
        else
            desk.deleteFromList();
        QCOMPARE(stored(desk.program), changed);

        desk.undo();
        QCOMPARE(stored(desk.program), before);
        QCOMPARE(desk.program.rows().first().key, desk.key);
        QCOMPARE(desk.program.shownBlocks(), QStringList { "Eftersyn@1" });
        desk.redo();
        QCOMPARE(stored(desk.program), changed);
        QCOMPARE(desk.program.shownBlocks().size(), changed.size());
        QCOMPARE(messages.texts(), QStringList());
    }

    // Every change, whichever command makes it, passes the one service and is announced there
    // once, with the row before and after under their keys.
    void everyChangePassesTheOneService()
    {
        Desk desk(true);
        QVERIFY(desk.program.started());
        QSignalSpy spy(&desk.program.window().appointmentChanges(), &AppointmentChanges::changed);
        QStringList announced;
        const auto take = [&] {
            QStringList seen;
            for (const QList<QVariant> &signal : std::as_const(spy)) {
                const auto c = signal.at(0).value<AppointmentChange>();
                const auto side = [&](const std::optional<Appointment> &a) {
                    if (!a)
                        return QStringLiteral("-");
                    return described(*a) + (a->key == desk.key ? QStringLiteral(" (key)") : QString());
                };
                seen.append(side(c.before) + QStringLiteral(" > ") + side(c.after));
            }
            spy.clear();
            announced.append(
                seen.size() == 1 ? seen.first() : QStringLiteral("%1 announced").arg(seen.size()));
        };

        desk.drag(desk.block(), desk.cell(2, 6));
        take();
        desk.rename(QStringLiteral("Olie"));
        take();
        desk.book(QStringLiteral("Ny"));
        take();
        desk.deleteWithButton(desk.program.rows().first().key);
        take();
        desk.deleteFromList();
        take();
        desk.undo();
        take();
        desk.redo();
        take();

        QCOMPARE(announced,
            (QStringList { "Eftersyn 1 10:00-11:00 0 (key) > Eftersyn 2 11:00-12:00 0 (key)",
                "Eftersyn 2 11:00-12:00 0 (key) > Olie 2 11:00-12:00 0 (key)", "- > Ny 0 08:00-09:00 0",
                "Ny 0 08:00-09:00 0 > -", "Olie 2 11:00-12:00 0 (key) > -", "- > Olie 2 11:00-12:00 0 (key)",
                "Olie 2 11:00-12:00 0 (key) > -" }));
    }
};

QTEST_MAIN(TestDragEdit)
#include "tst_dragedit.moc"
