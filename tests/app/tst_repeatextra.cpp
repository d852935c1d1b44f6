#include "app/mainwindow.h"
#include "data/seriestables.h"
#include "runningprogram.h"

#include <QTest>

// Repeating bookings are opt-in, like finding in the list: their tables are made when a copy
// starts with them turned on, not before.
class TestRepeatExtra : public QObject
{
    Q_OBJECT

private slots:
    void tablesOnlyWhenTurnedOn_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("tables");
        QTest::newRow("no key") << QByteArray() << false;
        QTest::newRow("off") << QByteArray("[Extra]\nRepeat=0\n") << false;
        QTest::newRow("on") << QByteArray("[Extra]\nRepeat=1\n") << true;
    }
    void tablesOnlyWhenTurnedOn()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, tables);
        RunningProgram program(2, settings);
        QVERIFY(program.started());
        QCOMPARE(hasSeriesTables(program.window().connection().database()), tables);
    }
};

QTEST_MAIN(TestRepeatExtra)
#include "tst_repeatextra.moc"
