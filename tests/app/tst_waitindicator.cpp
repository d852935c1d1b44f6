#include "app/waitindicator.h"
#include "appointments/appointmentdialog.h"
#include "data/databasewait.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/stallmeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

const QString danishCaption = QStringLiteral("Venter");
const QString danishMessage
    = QStringLiteral("Databasen bruges af en anden arbejdsstation. Mirvo venter, til den bliver ledig.");
const QString danishCancel = QStringLiteral("&Annuller");

// The wait indicator, while it shows.
QDialog *shownIndicator()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("WaitIndicator") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

// The other copy takes the whole file, as a second process holding BEGIN EXCLUSIVE would.
void holdDatabase(RunningProgram &program)
{
    QSqlQuery q(program.otherCopy());
    // Behind a reader such as the day's backup it waits its turn.
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 30000")));
    QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
}

void releaseDatabase(RunningProgram &program)
{
    QSqlQuery q(program.otherCopy());
    q.exec(QStringLiteral("ROLLBACK"));
}

// What the user saw of the indicator, looked at every 20 ms by a timer while the wait lasts;
// `onShow` runs the first time it shows.
class IndicatorWatch
{
public:
    explicit IndicatorWatch(std::function<void(QDialog *)> onShow = {})
        : m_onShow(std::move(onShow))
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QDialog *indicator = shownIndicator();
            if (!indicator || !texts.isEmpty())
                return;
            shownAfterMs = m_clock.elapsed();
            texts = QStringList { indicator->windowTitle(),
                indicator->findChild<QLabel *>(QStringLiteral("WaitMessage"))->text(),
                indicator->findChild<QPushButton *>(QStringLiteral("WaitCancel"))->text() };
            modal = indicator->isModal();
            if (m_onShow)
                m_onShow(indicator);
        });
        m_clock.start();
        m_poll.start();
    }

    QStringList texts; // caption, message, button; empty while it never showed
    qint64 shownAfterMs = -1;
    bool modal = false;

private:
    std::function<void(QDialog *)> m_onShow;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

void typeHeading(AppointmentDialog *dialog, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("AftaleOverskrift"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void pressOk(QDialog *dialog)
{
    dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
}

// A database made before the wait texts were added.
void withoutWaitTexts(QSqlDatabase db)
{
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("DELETE FROM T_Sprog WHERE Nr IN (62, 63, 64)")));
}

} // namespace

class TestWaitIndicator : public QObject
{
    Q_OBJECT

private slots:
    void aSaveWaitsWithTheWindowAlive_data()
    {
        QTest::addColumn<bool>("olderDatabase");
        QTest::newRow("current database") << false;
        QTest::newRow("database without the wait texts") << true;
    }
    void aSaveWaitsWithTheWindowAlive()
    {
        QFETCH(bool, olderDatabase);
        // GIVEN a user typing a booking while another copy holds the file for two seconds
        MessageRecorder recorder;
        RunningProgram program(3, {}, RegionalSettings::danish(),
            olderDatabase ? std::function<void(QSqlDatabase)>(withoutWaitTexts) : nullptr);
        QVERIFY(program.started());
        program.grid().selectCells(0, 4, 6);
        qint64 held = -1;
        qint64 longest = -1;
        bool closed = false;
        IndicatorWatch watch;
        const bool shown = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *dialog = qobject_cast<AppointmentDialog *>(d);
                typeHeading(dialog, QStringLiteral("Hansen"));
                holdDatabase(program);
                QTimer::singleShot(2000, [&] { releaseDatabase(program); });

                // WHEN the user presses OK
                StallMeter stalls;
                pressOk(dialog);
                stalls.finish();
                held = stalls.longestHeldMs();
                longest = stalls.longestMs();
                closed = !dialog->isVisible();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        // THEN the window kept running, the indicator said why in Danish, and the booking is stored
        QVERIFY(shown);
        QVERIFY2(held < 100,
            qPrintable(QStringLiteral("event loop held %1 ms (longest gap %2 ms)").arg(held).arg(longest)));
        QCOMPARE(watch.texts, (QStringList { danishCaption, danishMessage, danishCancel }));
        QVERIFY(watch.modal);
        QVERIFY(!shownIndicator());
        QVERIFY(closed);
        QCOMPARE(program.rows().size(), 1);
        QCOMPARE(program.rows()[0].heading, QStringLiteral("Hansen"));
        QCOMPARE(recorder.texts(), QStringList());
        QVERIFY(!DatabaseWait::isWaiting());
    }

    void cancelKeepsTheDialogWithEverythingTyped()
    {
        // GIVEN a user who typed a booking and another copy holding the file
        MessageRecorder recorder;
        RunningProgram program(3);
        QVERIFY(program.started());
        program.grid().selectCells(0, 4, 6);
        bool stayedOpen = false;
        QString keptHeading;
        int rowsAfterCancel = -1;
        bool indicatorGone = false;
        bool closedAtLast = false;
        IndicatorWatch watch([](QDialog *indicator) {
            // WHEN the user presses Cancel in the indicator
            indicator->findChild<QPushButton *>(QStringLiteral("WaitCancel"))->click();
        });
        const bool shown = answerDialog(
            QStringLiteral("frmAftaleTekst"),
            [&](QDialog *d) {
                auto *dialog = qobject_cast<AppointmentDialog *>(d);
                typeHeading(dialog, QStringLiteral("Hansen"));
                holdDatabase(program);
                pressOk(dialog);

                // THEN the command stopped quietly: the dialog is open with what was typed
                stayedOpen = dialog->isVisible();
                keptHeading = dialog->draft().heading;
                indicatorGone = !shownIndicator();
                releaseDatabase(program);
                rowsAfterCancel = int(program.rows().size());

                // WHEN the other copy has let go and the user presses OK again
                pressOk(dialog);
                closedAtLast = !dialog->isVisible();
            },
            [&] { program.click(QStringLiteral("bOpretRet")); });

        QVERIFY(shown);
        QVERIFY(watch.shownAfterMs >= 0);
        QVERIFY(stayedOpen);
        QCOMPARE(keptHeading, QStringLiteral("Hansen"));
        QVERIFY(indicatorGone);
        QCOMPARE(rowsAfterCancel, 0);
        QCOMPARE(recorder.texts(), QStringList());
        // THEN the booking is stored once
        QVERIFY(closedAtLast);
        QCOMPARE(program.rows().size(), 1);
        QCOMPARE(program.rows()[0].heading, QStringLiteral("Hansen"));
    }
};

QTEST_MAIN(TestWaitIndicator)
#include "tst_waitindicator.moc"
