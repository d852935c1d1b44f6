/*
 * Checks that MirvoApplication catches exceptions thrown while events are delivered, from sent
 * events, posted events, mouse clicks and timer slots, and shows each as one error message that
 * MessageRecorder records, while a thrown WaitCancelled shows nothing. FailingWidget throws from
 * its handlers, and after each failure a queued timer slot must still run, which shows that the
 * event loop keeps working. The test runs through its own main so that MirvoApplication is the
 * application object.
 */
#include "platform/errors.h"
#include "platform/mirvoapplication.h"
#include "platform/waitcancelled.h"
#include "testsupport/messagerecorder.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// A widget whose handling of a custom event and of a mouse press fails, as an event handler
// without a guard would.
class FailingWidget : public QWidget
{
public:
    // QEvent::User is the first type number free for custom events, so no event that Qt sends by
    // itself reaches the throw below.
    static constexpr QEvent::Type FailingEvent = QEvent::User;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == FailingEvent)
            throw MirvoError(QStringLiteral("escaped from an event"));
        // Every other event goes on to QWidget, so showing and exposing the widget still work.
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent *) override { throw MirvoError(QStringLiteral("escaped from a click")); }
};

} // namespace

// The application object reports what escaped an event handler instead of ending the program.
// This test needs MirvoApplication as its application, hence its own main().
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void aCancelledWaitThatEscapesShowsNothing()
    {
        MessageRecorder recorder;
        QWidget widget;
        // A zero-delay single shot runs on the next pass of the event loop, which processEvents
        // gives it.
        QTimer::singleShot(0, &widget, [] { throw WaitCancelled(); });
        QCoreApplication::processEvents();
        QCOMPARE(recorder.texts(), QStringList());
    }

    void whatEscapesAnEventHandlerIsReported_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sent") << "sent"
                              << "escaped from an event";
        QTest::newRow("posted") << "posted"
                                << "escaped from an event";
        QTest::newRow("clicked") << "clicked"
                                 << "escaped from a click";
        QTest::newRow("a timer's slot") << "timer"
                                        << "escaped from a timer";
    }
    void whatEscapesAnEventHandlerIsReported()
    {
        QFETCH(QString, way);
        QFETCH(QString, expected);
        MessageRecorder recorder;
        FailingWidget widget;
        widget.resize(40, 40);
        widget.show();
        // The click and the other events need a shown, exposed window to reach.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        if (way == QLatin1String("sent")) {
            QEvent event(FailingWidget::FailingEvent);
            // The test expects sendEvent to return false after the handler threw, instead of the
            // exception reaching this function.
            QVERIFY(!QCoreApplication::sendEvent(&widget, &event));
        } else if (way == QLatin1String("posted")) {
            // postEvent takes ownership of the heap event, and processEvents then delivers it.
            QCoreApplication::postEvent(&widget, new QEvent(FailingWidget::FailingEvent));
            QCoreApplication::processEvents();
        } else if (way == QLatin1String("clicked")) {
            QTest::mouseClick(&widget, Qt::LeftButton);
        } else {
            QTimer::singleShot(0, &widget, [] { throw MirvoError(QStringLiteral("escaped from a timer")); });
            QCoreApplication::processEvents();
        }

        QCOMPARE(recorder.texts(), QStringList { expected });
        // The single recorded text must also be shown as an error, not as another kind of message.
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
        // The program goes on: events are still handled.
        bool handled = false;
        QTimer::singleShot(0, &widget, [&] { handled = true; });
        QTRY_VERIFY(handled);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before qExec, so that every test's events pass through
    // MirvoApplication.
    MirvoApplication app(argc, argv);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
