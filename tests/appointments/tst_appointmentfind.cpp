#include "appointments/appointmentchanges.h"
#include "appointments/appointmentlistwindow.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/texttable.h"
#include "platform/wallclock.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testdatabase.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace {

// Rows enough that reading all of them takes a search well over the 100 ms the window may be
// held: "Opgave <n>" with a customer's line, fourteen a day from 2000 on, over resources 0..4,
// none holding a "z" or a "q". Made by one statement of the engine itself. A term of two
// letters is matched row by row with or without the search index, so none is made.
constexpr int manyRows = 400000;

void fillMany(QSqlDatabase db)
{
    const QString statement = TestDatabase::engine() == TestDatabase::Engine::Postgres
        ? QStringLiteral(
            "INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, MEK) "
            "SELECT format('{%s}', lpad(i::text, 8, '0')), "
            "timestamp '2000-01-01 07:00' + (i / 14) * interval '1 day' + (i % 14) * interval '40 minutes', "
            "timestamp '2000-01-01 07:30' + (i / 14) * interval '1 day' + (i % 14) * interval '40 minutes', "
            "'Opgave ' || i, 'Kunde ' || (i % 1000) || ' / Tlf. ' || (10000000 + i) "
            "|| ' / Bestilt ved skranken, hentes efter lukketid', 0, i % 5 FROM generate_series(1, ROWS) AS "
            "i")
        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ROWS) "
                         "INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, MEK) "
                         "SELECT printf('{%08d}', i), "
                         "datetime('2000-01-01 07:00:00', '+' || (i / 14) || ' days', '+' || ((i % 14) * 40) "
                         "|| ' minutes'), "
                         "datetime('2000-01-01 07:30:00', '+' || (i / 14) || ' days', '+' || ((i % 14) * 40) "
                         "|| ' minutes'), "
                         "'Opgave ' || i, 'Kunde ' || (i % 1000) || ' / Tlf. ' || (10000000 + i) "
                         "|| ' / Bestilt ved skranken, hentes efter lukketid', 0, i % 5 FROM n");
    QSqlQuery q(db);
    const QString filled = QString(statement).replace(QStringLiteral("ROWS"), QString::number(manyRows));
    QVERIFY2(q.exec(filled), qPrintable(q.lastError().text()));
}

void add(QSqlDatabase db, const QString &heading, int day)
{
    Appointment a;
    a.start = wallClock(QDate(2024, 3, day), QTime(10, 0));
    a.end = a.start.addSecs(3600);
    a.heading = heading;
    AppointmentStore(db).save({}, a);
}

QStringList headings(const AppointmentListModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.appointmentAt(row).heading;
    return list;
}

// Waits for the rows of the newest search, which are read on another thread.
bool answered(const AppointmentListModel &model)
{
    return QTest::qWaitFor([&] { return model.reading() == AppointmentListModel::Reading::Nothing; }, 60000);
}

// The appointment list with finding on, over a database of the selected engine.
struct FindList
{
    TestDatabase file;
    Connection connection;
    TextTable texts;
    std::unique_ptr<AppointmentChanges> changes;
    std::unique_ptr<AppointmentListWindow> list;

    explicit FindList(int language = 1)
    {
        file.open(connection);
        changes = std::make_unique<AppointmentChanges>(connection.database());
        texts.open(connection.database(), language);
    }

    // Opens the list as the menu command does; the search line has what was typed before.
    void open()
    {
        list = std::make_unique<AppointmentListWindow>(
            std::make_unique<AppointmentListModel>(connection.database(), RegionalSettings::danish()),
            changes.get(), RegionalSettings::danish());
        list->setTextLookup([this](int number) { return texts.lookupText(number); });
        list->setFindEnabled(true);
        list->open(0, 0);
        list->show();
    }

    QLineEdit *line() const { return list->findChild<QLineEdit *>(QStringLiteral("eFind")); }
    QString count() const { return list->findChild<QLabel *>(QStringLiteral("lFindCount"))->text(); }
    const AppointmentListModel &model() const { return *list->model(); }
};

} // namespace

class TestAppointmentFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // The line under the search counts what it found: one appointment is one, in each language.
    void theCountSaysOneOrMany_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("count");
        QTest::newRow("Danish, none") << 1 << 0 << "0 aftaler";
        QTest::newRow("Danish, one") << 1 << 1 << "1 aftale";
        QTest::newRow("Danish, two") << 1 << 2 << "2 aftaler";
        QTest::newRow("Swedish, one") << 3 << 1 << "1 bokning";
        QTest::newRow("Swedish, two") << 3 << 2 << "2 bokningar";
        QTest::newRow("Norwegian, one") << 4 << 1 << "1 avtale";
        QTest::newRow("Norwegian, two") << 4 << 2 << "2 avtaler";
    }
    void theCountSaysOneOrMany()
    {
        QFETCH(int, language);
        QFETCH(int, found);
        QFETCH(QString, count);
        MessageRecorder messages;
        FindList find(language);
        for (int day = 1; day <= found; ++day)
            add(find.connection.database(), QStringLiteral("Olieskift"), day);
        add(find.connection.database(), QStringLiteral("Dækskifte"), 9);
        find.open();

        QTest::keyClicks(find.line(), QStringLiteral("olie"));
        QVERIFY(answered(find.model()));

        QCOMPARE(find.model().rowCount(), found);
        QCOMPARE(find.count(), count);
        QCOMPARE(messages.texts(), QStringList());
    }

    // A term of two letters that matches nothing reads the whole table. The window goes on
    // answering while it does, says that it searches, and then that it found nothing. The second
    // letter comes while the first one's search still reads, which then stops.
    void typingNeverHoldsTheWindow()
    {
        MessageRecorder messages;
        FindList find;
        fillMany(find.connection.database());
        find.open();
        QVERIFY(answered(find.model()));
        QCOMPARE(find.model().rowCount(), AppointmentListModel::pageSize);

        QStringList countsShown;
        StallMeter stalls([&] {
            if (countsShown.isEmpty() || countsShown.last() != find.count())
                countsShown << find.count();
        });
        QElapsedTimer took;
        took.start();
        QTest::keyClick(find.line(), Qt::Key_Z);
        QTest::qWait(300);
        QTest::keyClick(find.line(), Qt::Key_Q);
        QVERIFY(answered(find.model()));
        stalls.finish();

        QVERIFY2(stalls.longestHeldMs() < 100,
            qPrintable(QStringLiteral("event loop held %1 ms (longest gap %2 ms), the search took %3 ms")
                           .arg(stalls.longestHeldMs())
                           .arg(stalls.longestMs())
                           .arg(took.elapsed())));
        QCOMPARE(find.model().rowCount(), 0);
        QCOMPARE(find.count(), QStringLiteral("0 aftaler"));
        QVERIFY2(countsShown.contains(QStringLiteral("Søger …")), qPrintable(countsShown.join(u'|')));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The rows of a search that was overtaken by a newer one never show, even when they were
    // read before the newer search was made and come after it.
    void anOlderAnswerNeverReplacesANewerOne()
    {
        TestDatabase file;
        Connection connection;
        file.open(connection);
        add(connection.database(), QStringLiteral("Olieskift"), 4);
        add(connection.database(), QStringLiteral("Møde"), 5);
        AppointmentListModel model(connection.database(), RegionalSettings::danish());
        model.search({ QStringLiteral("møde"), {}, {} });
        QVERIFY(answered(model));

        // GIVEN a search whose rows are read and wait for this thread to take them
        model.search({ QStringLiteral("olie"), {}, {} });
        QThread::msleep(1000);
        // WHEN a newer search is made before they are taken
        model.search({ QStringLiteral("møde"), {}, {} });
        QList<QStringList> shown;
        const auto note = [&] { shown << headings(model); };
        connect(&model, &QAbstractItemModel::modelReset, this, note);
        connect(&model, &QAbstractItemModel::rowsInserted, this, note);
        QVERIFY(answered(model));
        QTest::qWait(100);

        // THEN only the newer search's rows ever show
        QCOMPARE(shown, QList<QStringList> { QStringList { "Møde" } });
    }

    // Enter pressed right after typing, before the rows have come, takes the first of them.
    void enterBeforeTheRowsComeTakesTheFirstOfThem()
    {
        FindList find;
        add(find.connection.database(), QStringLiteral("Møde"), 4);
        add(find.connection.database(), QStringLiteral("Olieskift"), 5);
        add(find.connection.database(), QStringLiteral("Olie og filter"), 6);
        find.open();
        QVERIFY(answered(find.model()));

        QTest::keyClicks(find.line(), QStringLiteral("olie"));
        QTest::keyClick(find.line(), Qt::Key_Return);
        QVERIFY(answered(find.model()));

        QTRY_VERIFY(!find.list->isVisible());
        const std::optional<Appointment> chosen = find.list->takeChosen();
        QVERIFY(chosen);
        QCOMPARE(chosen->heading, QStringLiteral("Olieskift"));
    }
};

QTEST_MAIN(TestAppointmentFind)
#include "tst_appointmentfind.moc"
