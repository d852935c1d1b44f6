#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "appointments/registerchanges.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentsearch.h"
#include "data/appointmentstore.h"
#include "data/bookingdetailsstore.h"
#include "data/connection.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/customertexts.h"
#include "data/defaulttexts.h"
#include "data/filecompaction.h"
#include "data/resourcestore.h"
#include "data/searchindex.h"
#include "data/servicestore.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString key = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

Appointment booking(const QString &k, int hour, const std::optional<BookingDetails> &details)
{
    Appointment a;
    a.key = k;
    a.start = wallClock(QDate(2024, 3, 4), QTime(hour, 0));
    a.end = a.start.addSecs(1800);
    a.heading = QStringLiteral("Herreklip");
    a.notes = QStringLiteral("Kirsten vil have det kort\r\n");
    a.resource = 1;
    a.details = details;
    return a;
}

// A row with its details written as the door writes them: together.
void insertBooking(QSqlDatabase db, const Appointment &a)
{
    Transaction transaction(db);
    AppointmentStore(db).insert(a);
    transaction.commit();
}

ConflictChoice mine(StoredRow)
{
    return ConflictChoice::Mine;
}

int detailRows(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM BookingDetails"));
    return q.next() ? q.value(0).toInt() : -1;
}

QString text(int number)
{
    return builtInLanguageText(1, number);
}

// A database with the customer tables, resource 1 and one customer and one kind.
struct Register
{
    TestDatabase db;
    Connection connection;
    int customer = 0;
    int service = 0;

    Register()
    {
        db.open(connection);
        ensureCustomerTables(database());
        ResourceStore(database()).insertResourceAs(1, QStringLiteral("Anne Holm"));
        RegisterChanges changes(database(), nullptr);
        customer = changes.createCustomer({ 0, QStringLiteral("Kirsten Ølgaard"), QStringLiteral("61728394"),
            QStringLiteral("kirsten@example.dk"), QStringLiteral("Allergisk over for parfume") });
        service = changes.createService({ 0, QStringLiteral("Herreklip"), 30, 255 });
    }
    QSqlDatabase database() const { return connection.database(); }
    BookingDetails stored(const QString &k = key) const { return BookingDetailsStore(database()).find(k); }
};

} // namespace

class TestCustomers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void tablesOnlyWhenTurnedOn()
    {
        TestDatabase db;
        Connection connection;
        db.open(connection);
        QVERIFY(!hasCustomerTables(connection.database()));
        ensureCustomerTables(connection.database());
        QVERIFY(hasCustomerTables(connection.database()));
        QVERIFY(hasCustomerSearchIndex(connection.database()));
        // A second copy turning them on finds them there.
        ensureCustomerTables(connection.database());
    }

    // The details are written with the booking, and undone and redone with it.
    void detailsGoWithTheBooking()
    {
        Register r;
        AppointmentChanges changes(r.database());
        const BookingDetails confirmed { r.customer, r.service, BookingStatus::Confirmed };
        const QString k = changes.create(booking(QString(), 10, confirmed));
        QCOMPARE(r.stored(k), confirmed);

        Appointment read = booking(k, 10, confirmed);
        Appointment noShow = read;
        noShow.details->status = BookingStatus::NoShow;
        QVERIFY(changes.edit(read, noShow, mine));
        QCOMPARE(r.stored(k).status, BookingStatus::NoShow);

        QVERIFY(changes.undo(mine));
        QCOMPARE(r.stored(k), confirmed);
        QVERIFY(changes.redo(mine));
        QCOMPARE(r.stored(k).status, BookingStatus::NoShow);

        QVERIFY(!changes.remove(noShow, mine));
        QCOMPARE(detailRows(r.database()), 0);
        QVERIFY(changes.undo(mine));
        QCOMPARE(r.stored(k).status, BookingStatus::NoShow);
        QCOMPARE(r.stored(k).customer, std::optional<int>(r.customer));
    }

    // Another workstation setting a status is a change to the booking like any other.
    void statusSetElsewhereIsAConflict()
    {
        Register r;
        Connection other;
        r.db.open(other);
        const BookingDetails booked { r.customer, std::nullopt, BookingStatus::Booked };
        insertBooking(r.database(), booking(key, 10, booked));
        BookingDetailsStore(other.database())
            .write(key, { r.customer, std::nullopt, BookingStatus::Cancelled });

        Appointment mineValues = booking(key, 11, booked);
        int asked = 0;
        const auto theirs = [&](StoredRow found) {
            ++asked;
            return found == StoredRow::Changed ? ConflictChoice::Theirs : ConflictChoice::Mine;
        };
        QVERIFY(!AppointmentChanges(r.database()).edit(booking(key, 10, booked), mineValues, theirs));
        QCOMPARE(asked, 1);
        QCOMPARE(r.stored().status, BookingStatus::Cancelled);
    }

    // An older copy knows only Schedules: its saves keep the details, and a row it deletes
    // leaves none behind.
    void olderCopies_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("detailRowsAfter");
        QTest::newRow("saves the booking by key")
            << QStringLiteral("UPDATE Schedules SET SUBJECT = 'Farve', MEK = 1 WHERE KEYFIELD = '%1'") << 1;
        QTest::newRow("deletes the booking")
            << QStringLiteral("DELETE FROM Schedules WHERE KEYFIELD = '%1'") << 0;
        QTest::newRow("deletes the resource's bookings")
            << QStringLiteral("DELETE FROM Schedules WHERE MEK = 1") << 0;
    }
    void olderCopies()
    {
        QFETCH(QString, statement);
        QFETCH(int, detailRowsAfter);
        Register r;
        const BookingDetails arrived { r.customer, r.service, BookingStatus::Arrived };
        insertBooking(r.database(), booking(key, 10, arrived));
        exec(r.database(), statement.contains(QLatin1String("%1")) ? statement.arg(key) : statement);
        QCOMPARE(detailRows(r.database()), detailRowsAfter);
        QCOMPARE(CustomerStore(r.database()).bookings(r.customer).size(), detailRowsAfter);
        if (detailRowsAfter > 0)
            QCOMPARE(r.stored(), arrived);
    }

    void search_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("everybody by name")
            << QString() << QStringList { "Kirsten Ølgaard", "Ole 50%", "Ole Olsen", "Ærø Bo" };
        QTest::newRow("part of a name, other case")
            << QStringLiteral("ØLGA") << QStringList { "Kirsten Ølgaard" };
        QTest::newRow("first letters of a name") << QStringLiteral("æR") << QStringList { "Ærø Bo" };
        QTest::newRow("first letters of two names")
            << QStringLiteral("oL") << QStringList { "Ole 50%", "Ole Olsen" };
        QTest::newRow("two letters inside a name") << QStringLiteral("rs") << QStringList {};
        QTest::newRow("first digits of a phone") << QStringLiteral("61") << QStringList { "Kirsten Ølgaard" };
        QTest::newRow("phone") << QStringLiteral("7283") << QStringList { "Kirsten Ølgaard" };
        QTest::newRow("e-mail") << QStringLiteral("@olsen.") << QStringList { "Ole Olsen" };
        QTest::newRow("wildcards taken literally") << QStringLiteral("50%") << QStringList { "Ole 50%" };
        QTest::newRow("no match") << QStringLiteral("zzz") << QStringList {};
    }
    void search()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, names);
        Register r;
        RegisterChanges changes(r.database(), nullptr);
        changes.createCustomer({ 0, QStringLiteral("Ole Olsen"), QStringLiteral("20304050"),
            QStringLiteral("ole@olsen.dk"), QString() });
        changes.createCustomer({ 0, QStringLiteral("Ærø Bo"), QString(), QString(), QString() });
        changes.createCustomer({ 0, QStringLiteral("Ole 50%"), QString(), QString(), QString() });
        QStringList found;
        for (const Customer &c : CustomerStore(r.database()).search(term, 50))
            found << c.name;
        QCOMPARE(found, names);
    }

    void editWritesOnlyOverWhatWasRead()
    {
        Register r;
        RegisterChanges changes(r.database(), nullptr);
        const Customer read = *CustomerStore(r.database()).find(r.customer);
        Customer theirs = read;
        theirs.phone = QStringLiteral("11111111");
        QVERIFY(changes.editCustomer(read, theirs));
        Customer values = read;
        values.email = QStringLiteral("ny@example.dk");
        QVERIFY(!changes.editCustomer(read, values));
        QCOMPARE(CustomerStore(r.database()).find(r.customer), theirs);
    }

    // The list's search finds a booking by its customer's name or phone where customers are in
    // use, and by its own texts only where not; the list's column names the customer, and the
    // list shows or hides the cancelled ones.
    void listFindsByCustomer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("customers");
        QTest::addColumn<int>("found");
        QTest::newRow("name, customers on") << "Ølgaard" << true << 1;
        QTest::newRow("name, customers off") << "Ølgaard" << false << 0;
        QTest::newRow("phone, customers on") << "617283" << true << 1;
        QTest::newRow("heading either way") << "Herreklip" << false << 2;
    }
    void listFindsByCustomer()
    {
        QFETCH(QString, text);
        QFETCH(bool, customers);
        Register r;
        AppointmentChanges door(r.database());
        door.create(booking(QString(), 10, BookingDetails { r.customer, r.service, BookingStatus::Booked }));
        door.create(booking(QString(), 12, BookingDetails()));
        Appointment cancelled
            = booking(QString(), 14, BookingDetails { std::nullopt, std::nullopt, BookingStatus::Cancelled });
        cancelled.heading = QStringLiteral("Aflyst tid");
        door.create(cancelled);
        AppointmentFilter filter;
        filter.text = text;
        filter.customers = customers;
        QTEST(int(AppointmentSearch(r.database(), filter).page(nullptr, 10).size()), "found");

        AppointmentListModel list(r.database(), RegionalSettings::danish());
        list.setCustomersShown(customers, QStringLiteral("Kunde"));
        list.reopen(0, 5);
        QCOMPARE(list.columnCount(), AppointmentListModel::ColumnCount + (customers ? 1 : 0));
        if (!customers)
            return;
        QCOMPARE(list.headerData(AppointmentListModel::ColumnCount, Qt::Horizontal).toString(),
            QStringLiteral("Kunde"));
        QStringList named;
        for (int row = 0; row < list.rowCount(); ++row)
            named << list.index(row, AppointmentListModel::ColumnCount).data().toString();
        named.sort();
        QCOMPARE(named, (QStringList { QString(), QString(), QStringLiteral("Kirsten Ølgaard, 61728394") }));
        list.setCancelledShown(false);
        QCOMPARE(list.rowCount(), 2);
        filter.cancelled = false;
        filter.text = QStringLiteral("Aflyst");
        QCOMPARE(AppointmentSearch(r.database(), filter).page(nullptr, 10).size(), 0);
    }

    void exportHoldsEverything()
    {
        Register r;
        AppointmentChanges door(r.database());
        door.create(booking(QString(), 10, BookingDetails { r.customer, r.service, BookingStatus::NoShow }));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kunde.txt"));
        QVERIFY(RegisterChanges(r.database(), &door).exportCustomer(r.customer, path, text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        for (const QString &part : { QStringLiteral("Kirsten Ølgaard"), QStringLiteral("61728394"),
                 QStringLiteral("kirsten@example.dk"), QStringLiteral("Allergisk over for parfume"),
                 QStringLiteral("2024-03-04 10:00-10:30 | Anne Holm | Udeblevet | Herreklip | Herreklip"),
                 QStringLiteral("    Kirsten vil have det kort"), QStringLiteral("\nHistorik\n"),
                 QStringLiteral(" | Oprettet | "),
                 QStringLiteral(" | 2024-03-04 10:00-10:30 | Anne Holm | Herreklip\n") })
            QVERIFY2(written.contains(part), qPrintable(part));
    }

    // After an erasure the customer's name, phone and e-mail are nowhere in the file, neither in
    // free pages nor in the search indexes; the bookings stay as times.
    void erasureLeavesNoTrace()
    {
        Register r;
        ensureSearchIndex(r.database());
        AppointmentChanges door(r.database());
        RegisterChanges changes(r.database(), &door);
        QSignalSpy compacted(&changes, &RegisterChanges::compacted);
        const Customer read = *CustomerStore(r.database()).find(r.customer);
        Customer moved = read;
        moved.phone = QStringLiteral("99887766");
        QVERIFY(changes.editCustomer(read, moved));
        for (int hour : { 9, 10, 11 }) {
            Appointment a
                = booking(QString(), hour, BookingDetails { r.customer, r.service, BookingStatus::Booked });
            a.heading = QStringLiteral("Kirsten Ølgaard, 61728394");
            door.create(a);
        }
        Appointment other = booking(QString(), 14, std::nullopt);
        other.notes.clear();
        door.create(other);
        // A booking edited since (its earlier text is in the record of changes), and one that
        // names her without the link and was deleted again.
        const QString edited = door.create(
            booking(QString(), 15, BookingDetails { r.customer, r.service, BookingStatus::Booked }));
        const Appointment first = *AppointmentStore(r.database()).findByKey(edited);
        Appointment later = first;
        later.notes = QStringLiteral("Ring på 61728394");
        QVERIFY(door.edit(first, later, mine));
        Appointment named = booking(QString(), 16, std::nullopt);
        named.heading = QStringLiteral("Kirsten Ølgaard");
        named.key = door.create(named);
        QVERIFY(!door.remove(named, mine));

        const CustomerErasure erased = changes.eraseCustomer(r.customer);
        QVERIFY(erased.found);
        QCOMPARE(erased.bookings, 4);
        QVERIFY(!door.history().canUndo());
        QVERIFY(!CustomerStore(r.database()).find(r.customer));
        QCOMPARE(appointments(r.database()),
            QStringList({ "1:Herreklip", "1:Herreklip", "1:Herreklip", "1:Herreklip", "1:Herreklip" }));
        QCOMPARE(CustomerStore(r.database()).search(QStringLiteral("Kirsten"), 10).size(), 0);
        // The file is compacted on a thread of its own; the plain statement below would not wait
        // for it as the program's statements do.
        if (!r.db.isPostgres())
            QTRY_COMPARE_WITH_TIMEOUT(compacted.size(), 1, 30000);
        QSqlQuery q(r.database());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN RowBefore LIKE '%Kirsten%' OR "
                                      "RowAfter LIKE '%Kirsten%' OR RowBefore LIKE '%61728394%' OR "
                                      "RowAfter LIKE '%61728394%' THEN 1 ELSE 0 END) FROM ChangeLog")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() > 0);
        QCOMPARE(q.value(1).toInt(), 0);
        q.finish();

        if (r.db.isPostgres())
            return;
        QCOMPARE(compacted[0][0].toString(), QString());
        QVERIFY(!FileCompaction::isDue(r.database()));
        r.connection.database().close();
        QFile file(r.db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const char *trace :
            { "Kirsten", "kirsten", "lgaard", "61728394", "99887766", "example.dk", "parfume", "det kort" })
            QVERIFY2(!bytes.contains(trace), trace);
    }

    // A compaction that never ended (the program closed first) leaves the file marked, and the
    // next start compacts it.
    void aStoppedCompactionWaitsForTheNextStart()
    {
        Register r;
        if (r.db.isPostgres())
            QSKIP("only an SQLite file is compacted");
        QVERIFY(eraseCustomer(r.database(), r.customer).found);
        QVERIFY(FileCompaction::isDue(r.database()));
        const std::atomic_bool stop = true;
        QVERIFY_THROWS_EXCEPTION(MirvoError, FileCompaction::compact(r.db.path(), &stop));
        QVERIFY(FileCompaction::isDue(r.database()));

        AppointmentChanges door(r.database());
        RegisterChanges changes(r.database(), &door);
        QSignalSpy compacted(&changes, &RegisterChanges::compacted);
        changes.compactIfDue();
        QTRY_COMPARE_WITH_TIMEOUT(compacted.size(), 1, 30000);
        QCOMPARE(compacted[0][0].toString(), QString());
        QVERIFY(!FileCompaction::isDue(r.database()));
        r.connection.database().close();
        QFile file(r.db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("Kirsten"));
    }
};

QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"
