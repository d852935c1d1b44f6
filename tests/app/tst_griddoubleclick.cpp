#include "appointments/appointmentdialog.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(RunningProgram::today.addDays(dayOffset), QTime(hour, minute));
}

// What the appointment dialog showed when it opened.
struct Shown
{
    bool opened = false;
    QString start;
    QString end;
    QDate date;
    QString heading;
};

// Double-clicks `point` of the grid; the appointment dialog that opens gets `heading` typed
// (when not null) and is closed with OK or Cancel.
Shown doubleClick(RunningProgram &program, const QPoint &point, const QString &heading, bool ok)
{
    Shown shown;
    shown.opened = answerDialog(
        QStringLiteral("frmAftaleTekst"),
        [&](QDialog *d) {
            auto *dialog = qobject_cast<AppointmentDialog *>(d);
            shown.start = dialog->draft().startText;
            shown.end = dialog->draft().endText;
            shown.date = dialog->draft().date;
            shown.heading = dialog->draft().heading;
            if (!heading.isNull()) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, heading);
            }
            dialog->findChild<QPushButton *>(ok ? QStringLiteral("Button1") : QStringLiteral("Button2"))
                ->click();
        },
        [&] { QTest::mouseDClick(program.grid().viewport(), Qt::LeftButton, {}, point); });
    return shown;
}

} // namespace

class TestGridDoubleClick : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickOnAFreeCellCreatesThere()
    {
        // GIVEN the program on one resource, cells 08:00-09:00 of Monday selected
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        program.grid().selectCells(0, 0, 2);

        // WHEN the free cell Wednesday 10:00 is double-clicked and the dialog confirmed
        const Shown shown
            = doubleClick(program, program.grid().cellRect(2, 4).center(), QStringLiteral("Ny kunde"), true);

        // THEN the dialog opened for that cell alone, and the appointment is stored and shown there
        QVERIFY(shown.opened);
        QCOMPARE(shown.start, QStringLiteral("10:00:00"));
        QCOMPARE(shown.end, QStringLiteral("10:30:00"));
        QCOMPARE(shown.date, RunningProgram::today.addDays(2));
        QCOMPARE(program.rows().size(), 1);
        QCOMPARE(program.rows().first().heading, QStringLiteral("Ny kunde"));
        QCOMPARE(program.rows().first().start, at(2, 10));
        QCOMPARE(program.rows().first().end, at(2, 10, 30));
        QCOMPARE(program.shownBlocks(), QStringList { "Ny kunde@2" });
        QVERIFY(recorder.texts().isEmpty());
    }

    void doubleClickOnABlockEditsIt_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("OK saves the new heading") << true << QStringLiteral("Eftersyn og olie");
        QTest::newRow("Cancel writes nothing") << false << QStringLiteral("Eftersyn");
    }
    void doubleClickOnABlockEditsIt()
    {
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        // GIVEN an appointment on Tuesday 10:00-11:00 shown in the grid, and a later one
        MessageRecorder recorder;
        RunningProgram program(1);
        QVERIFY(program.started());
        const QString key = program.addAppointment(at(1, 10), at(1, 11), 0, QStringLiteral("Eftersyn"));
        program.addAppointment(at(1, 12), at(1, 13), 0, QStringLiteral("Senere"));
        program.window().rereadGrid();

        // WHEN it is double-clicked and a new heading typed
        const Shown shown = doubleClick(
            program, program.grid().itemRect(key).center(), QStringLiteral("Eftersyn og olie"), ok);

        // THEN the dialog showed that appointment, and its own row holds what was confirmed
        QVERIFY(shown.opened);
        QCOMPARE(shown.heading, QStringLiteral("Eftersyn"));
        QCOMPARE(shown.start, QStringLiteral("10:00"));
        QCOMPARE(shown.date, RunningProgram::today.addDays(1));
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().key, key);
        QCOMPARE(rows.first().heading, stored);
        QCOMPARE(rows.last().heading, QStringLiteral("Senere"));
        // AND like every run of the command, it ends with no appointment selected
        QCOMPARE(program.grid().model().selectedItemCount(), 0);
        QVERIFY(recorder.texts().isEmpty());
    }
};

QTEST_MAIN(TestGridDoubleClick)
#include "tst_griddoubleclick.moc"
