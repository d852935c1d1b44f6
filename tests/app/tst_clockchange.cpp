#include "appointments/appointmentdialog.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/timezone.h"

#include <QPushButton>
#include <QTest>

// Booking on the nights the clocks change, as a user does it: cells selected in the grid, the
// dialog confirmed. Copenhagen skips 02:00-03:00 on 28 March 2027 and passes it twice on
// 31 October 2027; the booking keeps the times typed and shows at them.
class TestClockChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTimeZone("Europe/Copenhagen"); }

    void aBookingAtTwoIsStoredAndShownAsTyped_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("spring forward") << QDate(2027, 3, 28);
        QTest::newRow("fall back") << QDate(2027, 10, 31);
    }
    void aBookingAtTwoIsStoredAndShownAsTyped()
    {
        QFETCH(QDate, date);
        // GIVEN the grid showing that night from 00:00 in rows of 30 minutes
        RunningProgram program(1, "[ActiveTime]\nStart=0\nStop=47\n[Options]\nDisplayUnit=30\n");
        QVERIFY(program.started());
        program.showDay(date);

        // WHEN the cells 02:00 and 02:30 are booked
        program.grid().selectCells(0, 4, 6);
        QString start;
        QString end;
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *dialog = qobject_cast<AppointmentDialog *>(d);
                start = dialog->draft().startText;
                end = dialog->draft().endText;
                dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); }));

        // THEN the dialog offered, the database holds and the grid shows 02:00 to 03:00
        QCOMPARE(start, QStringLiteral("02:00:00"));
        QCOMPARE(end, QStringLiteral("03:00:00"));
        const QList<Appointment> rows = program.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().start.date(), date);
        QCOMPARE(rows.first().start.time(), QTime(2, 0));
        QCOMPARE(rows.first().end.date(), date);
        QCOMPARE(rows.first().end.time(), QTime(3, 0));
        QCOMPARE(program.grid().model().blocks().size(), std::size_t(1));
        QCOMPARE(program.grid().model().blocks().front().startMinute, 2 * 60);
        QCOMPARE(program.grid().model().blocks().front().endMinute, 3 * 60);
    }
};

QTEST_MAIN(TestClockChange)
#include "tst_clockchange.moc"
