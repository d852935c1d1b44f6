#include "platform/errors.h"
#include "platform/guid.h"
#include "platform/messages.h"
#include "platform/regionalsettings.h"
#include "platform/waitcancelled.h"
#include "testsupport/messagerecorder.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void guidIsBracedUpperCase()
    {
        const QString a = newGuid();
        QCOMPARE(a.size(), 38);
        QVERIFY(QRegularExpression(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(a)
                    .hasMatch());
        QVERIFY(a != newGuid());
    }

    void shortTimeUsesTheSettingsOwnMarkers_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24-hour") << "HH:mm" << QTime(8, 30) << "08:30";
        QTest::newRow("12-hour morning") << "h:mm AP" << QTime(8, 30) << "8:30 morning";
        QTest::newRow("12-hour afternoon") << "h:mm AP" << QTime(20, 5) << "8:05 evening";
    }
    void shortTimeUsesTheSettingsOwnMarkers()
    {
        QFETCH(QString, format);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        RegionalSettings r = RegionalSettings::usEnglish();
        r.shortTimeFormat = format;
        r.amText = QStringLiteral("morning");
        r.pmText = QStringLiteral("evening");
        QCOMPARE(r.formatShortTime(time), expected);
    }

    void guardedShowsTheErrorsOwnText()
    {
        MessageRecorder recorder;
        QVERIFY(!Messages::guarded([] { throw MirvoError(QStringLiteral("disk full")); }));
        QVERIFY(Messages::guarded([] {}));
        QCOMPARE(recorder.texts(), QStringList { QStringLiteral("disk full") });
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
    }

    void anEntryInsideAnotherHandsItsFailureOn()
    {
        // GIVEN a command whose slot (run inside it) fails, and which fails itself afterwards
        MessageRecorder recorder;
        bool slotSucceeded = true;
        QStringList shownWhileRunning;
        const bool commandSucceeded = Messages::guarded([&] {
            slotSucceeded = Messages::guarded([] { throw MirvoError(QStringLiteral("database is locked")); });
            shownWhileRunning = recorder.texts();
            throw std::runtime_error("a consequence");
        });
        // THEN the first failure is shown once, when the command has ended, and both report it
        QVERIFY(!slotSucceeded);
        QVERIFY(!commandSucceeded);
        QCOMPARE(shownWhileRunning, QStringList());
        QCOMPARE(recorder.texts(), QStringList { QStringLiteral("database is locked") });
    }

    void aCancelledWaitStopsAnEntryQuietly()
    {
        // GIVEN a command whose wait for another workstation the user cancelled, directly or
        // in a slot run inside it
        MessageRecorder recorder;
        const bool direct = Messages::guarded([] { throw WaitCancelled(); });
        const bool inside = Messages::guarded([] {
            Messages::guarded([] { throw WaitCancelled(); });
            throw WaitCancelled();
        });
        // THEN each stops as failed (a closing window stays open) and nothing is shown
        QVERIFY(!direct);
        QVERIFY(!inside);
        QCOMPARE(recorder.texts(), QStringList());
    }

    void anEntryOfAModalWindowsLoopIsAnEntryOfItsOwn()
    {
        // GIVEN a command that runs an event loop of its own, as a modal window does
        MessageRecorder recorder;
        QStringList shownInTheLoop;
        const bool commandSucceeded = Messages::guarded([&] {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                Messages::guarded([] { throw MirvoError(QStringLiteral("no such table: Res")); });
                shownInTheLoop = recorder.texts();
                loop.quit();
            });
            loop.exec();
        });
        // THEN what failed in that loop showed at once and did not stop the command
        QVERIFY(commandSucceeded);
        QCOMPARE(shownInTheLoop, QStringList { QStringLiteral("no such table: Res") });
        QCOMPARE(recorder.texts(), shownInTheLoop);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
