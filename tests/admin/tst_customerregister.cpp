/*
 * Tests the customer and service register windows over a real test database, SQLite or PostgreSQL
 * as TestDatabase chooses. Each test builds a Fixture: the shared connection, AppointmentChanges,
 * RegisterChanges over it, three customers and two bookings. It then drives the window by control
 * names, reads grids through their models and checks the stored rows through the stores. Failures
 * are provoked by a refusing trigger or by a second Connection standing for another workstation.
 * Long work is checked with StallMeter and ShownWatch so that the window keeps answering.
 */
#include "admin/customerregisterwindow.h"
#include "admin/serviceregisterwindow.h"
#include "appointments/appointmentchanges.h"
#include "appointments/registerchanges.h"
#include "data/connection.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/defaulttexts.h"
#include "data/filecompaction.h"
#include "data/resourcestore.h"
#include "data/servicestore.h"
#include "platform/wallclock.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/questionanswers.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Whether a widget was shown at any moment, however briefly: a look at every turn of the event
// loop can miss a label shown and hidden again between two turns.
class ShownWatch : public QObject
{
public:
    // Installs itself as the widget's event filter. Every event the widget gets passes through
    // eventFilter, including a Show that is undone before the test looks.
    explicit ShownWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // seen only ever goes from false to true. One Show at any moment is enough.
        seen = seen || event->type() == QEvent::Show;
        // Returning false passes every event on, so the watched widget behaves as without the
        // filter.
        return false;
    }
};

// Finds a control by object name. When none matches, it returns null after a warning naming it;
// callers use the result directly, so the warning tells which name was looked for.
template<typename T> T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Reads column 0 of each row of the named table view through its model. This gives the names in
// the order shown, filter and sort included.
QStringList listed(QWidget &window, const QString &view)
{
    QAbstractItemModel *model = control<QTableView>(window, view)->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// The number's text from builtInLanguageText with the same first argument the windows get through
// setTextLookup. Expected messages and titles therefore come from the same table as the windows'
// own.
QString danish(int number)
{
    return builtInLanguageText(1, number);
}

// Makes the database refuse every new row of `table` (on), or take them again (off).
void refuseInserts(const TestDatabase &test, QSqlDatabase db, const QString &table, bool on)
{
    // SQLite: a TEMP trigger lives only on this connection, which is the one the windows write
    // through. RAISE(ABORT) makes every insert into the table fail, and off drops the trigger by
    // name.
    if (!test.isPostgres()) {
        exec(db,
            on ? QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                "'boom'); END")
                     .arg(table)
               : QStringLiteral("DROP TRIGGER refuse"));
        return;
    }
    // PostgreSQL: off drops only the trigger. The function refuse() stays, and CREATE FUNCTION has
    // no OR REPLACE, so turning refusal on a second time in the same database would fail there.
    if (!on) {
        exec(db, QStringLiteral("DROP TRIGGER refuse ON %1").arg(table));
        return;
    }
    // PostgreSQL triggers call a function, so the function that raises the exception must exist
    // before the trigger that names it.
    exec(db,
        QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN RAISE EXCEPTION 'boom'; END$$"));
    exec(db,
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refuse()")
            .arg(table));
}

// Counts the rows of the table whose NAME equals the name. The table name goes into the SQL text,
// while the name is bound as a value.
int rowsNamed(QSqlDatabase db, const QString &table, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = ?").arg(table));
    q.addBindValue(name);
    // -1 when the query fails or gives no row, so a failed count is not mistaken for 0. For
    // example, a refused create gives 0 and the retry then gives 1.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// A database with customers on, resource 1, three customers and Kirsten's two bookings, one of
// which she did not come to; the register over it, at noon on 10 March 2024.
struct Fixture
{
    TestDatabase db;
    Connection connection;
    std::unique_ptr<AppointmentChanges> appointments;
    std::unique_ptr<RegisterChanges> registers;
    int kirsten = 0;

    // The order matters. The connection opens first, RegisterChanges gets the AppointmentChanges
    // it works with, and the customer tables exist before the first createCustomer. Resource 1 is
    // inserted with its number so that the bookings can refer to it.
    Fixture()
    {
        db.open(connection);
        appointments = std::make_unique<AppointmentChanges>(database());
        registers = std::make_unique<RegisterChanges>(database(), appointments.get());
        RegisterChanges &changes = *registers;
        ensureCustomerTables(database());
        ResourceStore(database()).insertResourceAs(1, QStringLiteral("Anne Holm"));
        // Id 0 in the record means a new customer. The returned id is kept so that tests can find
        // that record later.
        kirsten = changes.createCustomer({ 0, QStringLiteral("Kirsten Ølgaard"), QStringLiteral("61728394"),
            QStringLiteral("kirsten@example.dk"), QString() });
        changes.createCustomer(
            { 0, QStringLiteral("Ole Olsen"), QStringLiteral("20304050"), QString(), QString() });
        changes.createCustomer({ 0, QStringLiteral("Bo Berg"), QString(), QString(), QString() });
        // The two bookings fall on 4 and 18 March, one before and one after the window's clock of
        // 10 March. Only the one on the 4th has the status NoShow.
        for (const auto &[day, status] :
            { std::pair { 4, BookingStatus::NoShow }, { 18, BookingStatus::Booked } }) {
            Appointment a;
            a.start = wallClock(QDate(2024, 3, day), QTime(10, 0));
            // 1800 s makes each booking 30 minutes: 10:00 to 10:30, as the booking list shows it.
            a.end = a.start.addSecs(1800);
            a.heading = QStringLiteral("Herreklip");
            a.resource = 1;
            // Each booking is tied to the first customer by the id kept in kirsten.
            a.details = BookingDetails { kirsten, std::nullopt, status };
            appointments->create(a);
        }
    }
    QSqlDatabase database() const { return connection.database(); }

    // Builds the customer window over the fixture's RegisterChanges with the Danish texts, Danish
    // regional formats and a clock fixed at noon on 10 March 2024. It is shown before it is
    // returned, so key and mouse events reach it.
    std::unique_ptr<CustomerRegisterWindow> window()
    {
        auto w = std::make_unique<CustomerRegisterWindow>(registers.get());
        w->setTextLookup(danish);
        w->setRegionalSettings(RegionalSettings::danish());
        w->setClock([] { return wallClock(QDate(2024, 3, 10), QTime(12, 0)); });
        w->show();
        return w;
    }
};

} // namespace

class TestCustomerRegister : public QObject
{
    Q_OBJECT

private slots:
    // Stops the whole test case early when the test database engine is not available.
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void searchAsYouTypeAndTheBookings()
    {
        Fixture f;
        auto w = f.window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Kunder"));
        // The list is sorted by name: all three customers, with no filter yet.
        QCOMPARE(listed(*w, QStringLiteral("gKunder")),
            QStringList({ "Bo Berg", "Kirsten Ølgaard", "Ole Olsen" }));
        // Typing lower-case "ølg" leaves only the name with "Ølg" in it. The search is
        // as-you-type, ignores case including non-ASCII letters, and matches inside the name.
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeSoeg")), QStringLiteral("ølg"));
        QCOMPARE(listed(*w, QStringLiteral("gKunder")), QStringList({ "Kirsten Ølgaard" }));

        control<QTableView>(*w, QStringLiteral("gKunder"))->selectRow(0);
        QCOMPARE(control<QLineEdit>(*w, QStringLiteral("eKundeTelefon"))->text(), QStringLiteral("61728394"));
        // Both bookings are listed with date and time in the Danish format, oldest first.
        QCOMPARE(listed(*w, QStringLiteral("gKundeAftaler")),
            QStringList({ "04-03-2024 10:00-10:30", "18-03-2024 10:00-10:30" }));
        // One of the two bookings has the status NoShow, so the count is 1.
        QCOMPARE(control<QLabel>(*w, QStringLiteral("lUdeblevet"))->text(), QStringLiteral("Udeblevet: 1"));
        // The columns show their texts whole, under headings without a label's colon.
        for (const QString &name : { QStringLiteral("gKunder"), QStringLiteral("gKundeAftaler") }) {
            const QTableView *table = control<QTableView>(*w, name);
            // sizeHintForColumn is protected in QTableView but public in QAbstractItemView. The
            // test calls it through the base class pointer.
            const QAbstractItemView *view = table;
            QVERIFY2(table->columnWidth(0) >= view->sizeHintForColumn(0), qPrintable(name));
        }
        QCOMPARE(
            control<QTableView>(*w, QStringLiteral("gKundeAftaler"))->model()->headerData(2, Qt::Horizontal),
            QVariant(QStringLiteral("Status")));

        // A booking opened from the register goes to whoever shows it.
        QSignalSpy chosen(w.get(), &CustomerRegisterWindow::bookingChosen);
        QTableView *bookings = control<QTableView>(*w, QStringLiteral("gKundeAftaler"));
        // Row 1 is the booking of 18 March. The emitted bookingChosen carries the Appointment
        // itself, so the receiver needs no second lookup.
        emit bookings->doubleClicked(bookings->model()->index(1, 0));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().value<Appointment>().start.date(), QDate(2024, 3, 18));
    }

    void newCustomer()
    {
        Fixture f;
        auto w = f.window();
        // bKundeNy empties the fields, so the save that follows creates a record instead of
        // changing the shown one.
        QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeNy")), Qt::LeftButton);
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeNavn")), QStringLiteral("Åse Holm"));
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeTelefon")), QStringLiteral("33445566"));
        QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeGem")), Qt::LeftButton);
        // The search by phone number finds exactly the one new record, stored with the typed name.
        const QList<Customer> found = CustomerStore(f.database()).search(QStringLiteral("33445566"), 10);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().name, QStringLiteral("Åse Holm"));
        // After the save, the window shows the created record under its new id.
        QCOMPARE(w->shownCustomer()->id, found.first().id);
    }

    // Another workstation changed the record since it was shown: nothing is overwritten, the
    // user is told, and the fields keep what they typed.
    void changedElsewhere()
    {
        Fixture f;
        MessageRecorder messages;
        auto w = f.window();
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeSoeg")), QStringLiteral("Kirsten"));
        control<QTableView>(*w, QStringLiteral("gKunder"))->selectRow(0);
        // A second connection to the same test database stands for another workstation.
        Connection other;
        f.db.open(other);
        const Customer read = *CustomerStore(other.database()).find(f.kirsten);
        Customer theirs = read;
        theirs.phone = QStringLiteral("11111111");
        // editCustomer takes the record as read and the new one, and reports success. The other
        // workstation's change is therefore stored and newer than what the window shows.
        QVERIFY(RegisterChanges(other.database(), nullptr).editCustomer(read, theirs));

        QLineEdit *email = control<QLineEdit>(*w, QStringLiteral("eKundeEmail"));
        email->setText(QStringLiteral("ny@example.dk"));
        QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeGem")), Qt::LeftButton);
        // Exactly message 433 is shown and nothing else.
        QCOMPARE(messages.texts(), QStringList { danish(433) });
        // The stored record is the other workstation's unchanged, so the typed e-mail address was
        // not written over it.
        QCOMPARE(*CustomerStore(f.database()).find(f.kirsten), theirs);
        QCOMPARE(email->text(), QStringLiteral("ny@example.dk"));
    }

    // A new record the database refused leaves the window showing none: saving again once the
    // database takes it stores the record, rather than taking it for one changed elsewhere.
    void saveAgainAfterARefusedCreate_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("form"); // the middle of the name field's and save button's names
        QTest::newRow("customer") << QStringLiteral("Customers") << QStringLiteral("Kunde");
        QTest::newRow("service") << QStringLiteral("Services") << QStringLiteral("Ydelse");
    }
    void saveAgainAfterARefusedCreate()
    {
        QFETCH(QString, table);
        QFETCH(QString, form);
        Fixture f;
        MessageRecorder messages;
        std::unique_ptr<QDialog> w;
        // The customer window comes from the fixture. The service window is built here over the
        // same RegisterChanges and needs only the text lookup.
        if (table == QLatin1String("Customers")) {
            w = f.window();
        } else {
            auto services = std::make_unique<ServiceRegisterWindow>(f.registers.get());
            services->setTextLookup(danish);
            services->show();
            w = std::move(services);
        }
        const QString name = QStringLiteral("Åse Holm");
        // The form name fills in the control names: "Kunde" gives eKundeNavn and bKundeGem,
        // "Ydelse" gives eYdelseNavn and bYdelseGem.
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("e%1Navn").arg(form)), name);
        QPushButton *save = control<QPushButton>(*w, QStringLiteral("b%1Gem").arg(form));
        // Refusal is turned on only after the name is typed, so only the save meets the refusing
        // trigger.
        refuseInserts(f.db, f.database(), table, true);
        QTest::mouseClick(save, Qt::LeftButton);
        // The refused save shows one error message, and no row with the name exists.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().kind, Messages::Kind::Error);
        QCOMPARE(rowsNamed(f.database(), table, name), 0);

        refuseInserts(f.db, f.database(), table, false);
        messages.clear();
        // Same button, same typed name, now with inserts allowed. No message at all and one row
        // mean the window created the record again instead of treating it as a record changed
        // elsewhere.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(rowsNamed(f.database(), table, name), 1);
    }

    void exportAndErase_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("erased");
        QTest::newRow("yes") << QStringLiteral("yes") << true;
        QTest::newRow("no") << QStringLiteral("no") << false;
        QTest::newRow("escape") << QStringLiteral("Escape") << false;
    }
    void exportAndErase()
    {
        QFETCH(QString, answer);
        QFETCH(bool, erased);
        Fixture f;
        MessageRecorder messages;
        auto w = f.window();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kirsten.txt"));
        // The path chooser is replaced so that the export writes to the temporary folder without
        // opening a file dialog.
        w->setExportPathChooser([&](const QString &) { return path; });
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeSoeg")), QStringLiteral("Kirsten"));
        control<QTableView>(*w, QStringLiteral("gKunder"))->selectRow(0);

        QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeEksport")), Qt::LeftButton);
        QVERIFY(QFile::exists(path));
        // The export message carries the path in native separators.
        QCOMPARE(messages.texts(), QStringList { danish(426).arg(QDir::toNativeSeparators(path)) });
        messages.clear();

        // answerQuestions gives the answer to the question named EraseCustomerQuestion that the
        // click raises, and returns the texts it was asked.
        const QStringList asked = answerQuestions(QStringLiteral("EraseCustomerQuestion"), { answer }, [&] {
            QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeSlet")), Qt::LeftButton);
        });
        QCOMPARE(asked, QStringList { danish(427).arg(QStringLiteral("Kirsten Ølgaard")) });
        // The customer is gone only after "yes". After "no" or Escape it is still stored.
        QCOMPARE(CustomerStore(f.database()).find(f.kirsten).has_value(), !erased);
        // The result message comes once the erasure has finished, so the test waits up to 30 s.
        // For "no" and Escape the expected list is empty, which already matches, so the wait ends
        // at once. The message carries the name and 2, and the fixture gave this customer two
        // bookings.
        QTRY_COMPARE_WITH_TIMEOUT(messages.texts(),
            erased ? QStringList { danish(428).arg(QStringLiteral("Kirsten Ølgaard")).arg(2) }
                   : QStringList(),
            30000);
    }

    // Erasing a customer from a large file: the window keeps answering while the file is
    // compacted, shows that it is busy, and says what was done when the compaction is over.
    void erasureKeepsTheWindowAnswering()
    {
        Fixture f;
        // Compaction only applies to an SQLite file, so PostgreSQL skips the test.
        if (f.db.isPostgres())
            QSKIP("only an SQLite file is compacted");
        QSqlQuery q(f.database());
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Filler (x BLOB)")));
        // 6000 rows of 10000 random bytes each, about 60 MB, make the file large enough for
        // compaction to take noticeable time.
        QVERIFY(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                                  "< 6000) INSERT INTO Filler SELECT randomblob(10000) FROM n")));
        // Releases the statement before the window starts using the file.
        q.finish();
        MessageRecorder messages;
        auto w = f.window();
        QTest::keyClicks(control<QLineEdit>(*w, QStringLiteral("eKundeSoeg")), QStringLiteral("Kirsten"));
        control<QTableView>(*w, QStringLiteral("gKunder"))->selectRow(0);

        QLabel *busy = control<QLabel>(*w, QStringLiteral("lKundeSletter"));
        // The watch is installed before the click. The busy label may be shown and hidden again
        // between two of the test's looks.
        const ShownWatch busyShown(busy);
        // The meter is started before the erase, so it covers the whole erasure and compaction.
        StallMeter meter;
        answerQuestions(QStringLiteral("EraseCustomerQuestion"), { QStringLiteral("yes") }, [&] {
            QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("bKundeSlet")), Qt::LeftButton);
        });
        // Waits up to 60 s for the closing message, which comes only when the compaction is over.
        QTRY_VERIFY_WITH_TIMEOUT(!messages.texts().isEmpty(), 60000);
        meter.finish();
        QCOMPARE(messages.texts(), QStringList { danish(428).arg(QStringLiteral("Kirsten Ølgaard")).arg(2) });
        QVERIFY(busyShown.seen);
        QVERIFY(!busy->isVisible());
        // No single stall of the event loop may last 100 ms or longer. The message gives the
        // longest one measured.
        QVERIFY2(meter.longestHeldMs() < 100, qPrintable(QString::number(meter.longestHeldMs())));
        // After the message, compaction is no longer due, so it really ran.
        QVERIFY(!FileCompaction::isDue(f.database()));
    }

    void serviceRegister()
    {
        Fixture f;
        ServiceRegisterWindow w(f.registers.get());
        w.setTextLookup(danish);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Ydelser"));
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("eYdelseNavn")), QStringLiteral("Herreklip"));
        // 45 minutes is set directly on the spin box, and the stored service must keep it.
        control<QSpinBox>(w, QStringLiteral("eYdelseMinutter"))->setValue(45);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("bYdelseGem")), Qt::LeftButton);
        QCOMPARE(listed(w, QStringLiteral("gYdelser")), QStringList { "Herreklip" });
        const QList<Service> stored = ServiceStore(f.database()).all();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().minutes, 45);

        // Deleting a service asks nothing here. The row goes at once from both the store and the
        // grid.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("bYdelseSlet")), Qt::LeftButton);
        QVERIFY(ServiceStore(f.database()).all().isEmpty());
        QCOMPARE(listed(w, QStringLiteral("gYdelser")), QStringList());
    }
};

QTEST_MAIN(TestCustomerRegister)
#include "tst_customerregister.moc"
