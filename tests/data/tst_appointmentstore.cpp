/*
 * Checks that AppointmentStore writes, reads, updates and deletes Schedules rows without changing
 * what was typed. It covers keys, texts of every kind, date-times stored as ISO text, and
 * wall-clock times on clock-change nights in a zone with daylight saving. It also checks how a
 * save chooses between insert and update, how foreign date texts are read alike by every read
 * path, and how the database's error text reaches the caller. Further tests cover two connections
 * to one file, including a writer that waits for another connection's open transaction. Each test
 * opens a fresh TestDatabase through Connection and builds rows with the appointment helper.
 */
#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/schedulerange.h"
#include "data/sqlvalues.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/timezone.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

// Every row lies on 15 January 2024 with fixed notes and colour and no key, so save has to create
// the key.
Appointment appointment(
    const QString &subject, int mek = 1, QTime start = QTime(8, 30), QTime end = QTime(9, 0))
{
    Appointment a;
    a.start = wallClock(QDate(2024, 1, 15), start);
    a.end = wallClock(QDate(2024, 1, 15), end);
    a.heading = subject;
    a.notes = QStringLiteral("line 1\r\nline 2\r\n");
    a.colour = 15780518;
    a.resource = mek;
    return a;
}

int rowCount(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM Schedules"));
    q.next();
    return q.value(0).toInt();
}

// The keys of the rows stored with exactly this start and end: a bound date-time compares equal
// with the stored one.
QStringList keysAt(QSqlDatabase db, const QDateTime &start, const QDateTime &end)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT KEYFIELD FROM Schedules WHERE STARTTIME = ? AND ENDTIME = ?"));
    q.addBindValue(toSqlDateTime(start));
    q.addBindValue(toSqlDateTime(end));
    QStringList keys;
    // On failure the error text is returned as the only key, so the QCOMPARE prints the database's
    // message.
    if (!q.exec())
        return { q.lastError().text() };
    while (q.next())
        keys.append(q.value(0).toString());
    return keys;
}

// Compares every editable field; key and image are left out.
bool sameValues(const Appointment &a, const Appointment &b)
{
    return a.start == b.start && a.end == b.end && a.heading == b.heading && a.notes == b.notes
        && a.colour == b.colour && a.resource == b.resource;
}

} // namespace

class TestAppointmentStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MIRVO_REQUIRE_TEST_ENGINE();
        // A zone whose clocks change, so that wall-clock times meet its skipped and doubled hours.
        useTimeZone("Europe/Copenhagen");
    }

    void insertedRowIsFoundByKey()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("Bremser"));
        a.key = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        store.insert(a);

        const auto byKey = store.findByKey(a.key);
        QVERIFY(byKey);
        QCOMPARE(byKey->key, a.key);
        QVERIFY(sameValues(*byKey, a));
        // A row inserted without an image reads back an empty image.
        QCOMPARE(byKey->image, QString());
    }

    void unknownKeyFindsNothing()
    {
        TestDatabase file(true);
        Connection c;
        file.open(c);
        QVERIFY(!AppointmentStore(c.database()).findByKey(QStringLiteral("{no such key}")));
    }

    void updateWritesEveryEditableColumnOfThatRowOnly()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("a"));
        a.key = QStringLiteral("{A}");
        Appointment b = appointment(QStringLiteral("b"), 2);
        b.key = QStringLiteral("{B}");
        store.insert(a);
        store.insert(b);

        Appointment changed = appointment(QStringLiteral("changed"), 3, QTime(10, 0), QTime(11, 30));
        changed.notes = QStringLiteral("new\r\n");
        // A negative colour checks that the full signed range of the column is kept.
        changed.colour = -16777216;
        store.update(a.key, changed);

        QVERIFY(sameValues(*store.findByKey(a.key), changed));
        // The untouched row {B} still holds its own values, so the update reached only the row
        // with key a.
        QVERIFY(sameValues(*store.findByKey(b.key), b));
    }

    void removeDeletesThatRowOnly()
    {
        TestDatabase file(true);
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        const int before = rowCount(c.database());
        Appointment a = appointment(QStringLiteral("a"));
        a.key = QStringLiteral("{A}");
        store.insert(a);
        store.remove(a.key);
        QVERIFY(!store.findByKey(a.key));
        QCOMPARE(rowCount(c.database()), before);
        // Removing a missing key neither throws nor deletes anything else.
        store.remove(a.key); // already gone: nothing happens
        QCOMPARE(rowCount(c.database()), before);
    }

    void saveDecidesBetweenInsertAndUpdate_data()
    {
        QTest::addColumn<QString>("selectedKey"); // "*" stands for the stored row's key
        QTest::addColumn<bool>("hasSelection");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<bool>("updates");
        // Only a selected key that is still stored leads to an update. A missing or empty key
        // inserts a new row even in the same slot, and so does having no selection at any time.
        QTest::newRow("selected, found by key") << "*" << true << QTime(14, 0) << true;
        QTest::newRow("selected but deleted meanwhile") << "{GONE}" << true << QTime(8, 30) << false;
        QTest::newRow("empty key, same slot") << "" << true << QTime(8, 30) << false;
        QTest::newRow("new, same slot") << "" << false << QTime(8, 30) << false;
        QTest::newRow("new, other slot") << "" << false << QTime(14, 0) << false;
    }
    void saveDecidesBetweenInsertAndUpdate()
    {
        QFETCH(QString, selectedKey);
        QFETCH(bool, hasSelection);
        QFETCH(QTime, start);
        QFETCH(bool, updates);
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        // A save without a key creates a brace-wrapped, uppercase, 36-character key.
        const QString stored = store.save(std::nullopt, appointment(QStringLiteral("first")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(stored).hasMatch());

        // The stored row lies 08:30-09:00 on resource 1; the new values are half an hour from start.
        const Appointment values = appointment(QStringLiteral("second"), 1, start, start.addSecs(1800));
        // An empty optional means no selection, which is different from an empty key string.
        std::optional<QString> key;
        if (hasSelection)
            key = selectedKey == QLatin1String("*") ? stored : selectedKey;
        const QString written = store.save(key, values);

        // The key returned equals the stored key only when the save updated that row.
        QCOMPARE(written == stored, updates);
        QCOMPARE(rowCount(c.database()), updates ? 1 : 2);
        // Whichever way the save went, the returned key holds the new heading.
        QCOMPARE(store.findByKey(written)->heading, QStringLiteral("second"));
        QCOMPARE(
            store.findByKey(stored)->heading, updates ? QStringLiteral("second") : QStringLiteral("first"));
    }

    // A new booking is a new row under a new key, however many rows lie at the same times, and
    // whichever copy of the program saved them.
    void aNewBookingIsANewRowAndTouchesNoOther_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("bookings");
        QTest::newRow("one user, the free part of a booked slot") << 1 << 2;
        QTest::newRow("one user, 100 bookings in one cell") << 1 << 100;
        QTest::newRow("two copies booking the same free slot") << 2 << 2;
    }
    void aNewBookingIsANewRowAndTouchesNoOther()
    {
        QFETCH(int, copies);
        QFETCH(int, bookings);
        TestDatabase file;
        Connection first;
        file.open(first);
        Connection second;
        file.open(second);

        QStringList keys;
        for (int i = 0; i < bookings; ++i) {
            // With two copies the bookings alternate between the two connections; with one copy
            // every booking goes through first.
            const Connection &copy = i % copies == 0 ? first : second;
            keys.append(
                AppointmentStore(copy.database()).save(std::nullopt, appointment(QString::number(i))));
        }

        // A set as large as the list proves that every key is distinct.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), bookings);
        QCOMPARE(rowCount(first.database()), bookings);
        AppointmentStore store(first.database());
        for (int i = 0; i < bookings; ++i)
            QCOMPARE(store.findByKey(keys.at(i))->heading, QString::number(i));
    }

    void textsAreStoredExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quote") << R"(Say "hi")";
        QTest::newRow("single quote") << "O'Brien's";
        QTest::newRow("semicolon and comment") << "a; DROP TABLE Schedules; -- b";
        QTest::newRow("line breaks") << "one\r\ntwo\nthree\r\n";
        QTest::newRow("non-Latin") << QStringLiteral("Ærø Åbenrå · Ελλάδα · 東京 · Привет");
        QTest::newRow("empty") << "";
        QTest::newRow("backslashes") << R"(C:\temp\ \' \\ \n \x00)";
        QString controls;
        // Code points 1 to 31 plus 127; NUL is left out because nulIsDroppedOnBothEngines covers
        // it.
        for (char16_t ch = 1; ch < 32; ++ch)
            controls.append(QChar(ch));
        controls.append(QChar(0x7f));
        QTest::newRow("control characters but NUL") << controls;
        QTest::newRow("100,000 characters") << QString(100000, QLatin1Char('x'));
        QTest::newRow("right-to-left") << QStringLiteral("שלום עולם · مرحبا بالعالم \u200F(123)");
        QTest::newRow("emoji") << QStringLiteral("🚗🔧 ok 👩🏽‍🔧 🇩🇰");
    }
    void textsAreStoredExactlyAsTyped()
    {
        QFETCH(QString, text);
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(text);
        a.notes = text;
        const QString key = store.save(std::nullopt, a);
        const auto read = store.findByKey(key);
        QVERIFY(read);
        QCOMPARE(read->heading, text);
        QCOMPARE(read->notes, text);
        // An empty text reads back as an empty string, not a null QString.
        QVERIFY(!read->heading.isNull());

        a.heading = text + text;
        store.update(key, a);
        QCOMPARE(store.findByKey(key)->heading, text + text);
        // The update does not add a row, even with a much longer text.
        QCOMPARE(rowCount(c.database()), 1);
    }

    // PostgreSQL cannot hold NUL in a text; both engines drop it and keep every other character.
    void nulIsDroppedOnBothEngines()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
        a.notes = QString(QChar(u'\0')) + QStringLiteral("\r\nx") + QChar(u'\0');
        const QString key = store.save(std::nullopt, a);
        // "a", NUL, "b" reads back as "ab", and a NUL at either end of the notes vanishes while
        // "\r\nx" stays.
        QCOMPARE(store.findByKey(key)->heading, QStringLiteral("ab"));
        QCOMPARE(store.findByKey(key)->notes, QStringLiteral("\r\nx"));
    }

    void dateTimesAreStoredAsIsoText()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("x"), 1, QTime(8, 5, 7), QTime(23, 30));
        a.start = a.start.addMSecs(450); // milliseconds are not kept
        const QString key = store.save(std::nullopt, a);
        // SQLite holds the text itself; PostgreSQL's TIMESTAMP reads back as the same text.
        QSqlQuery q(c.database());
        // VARCHAR(19) is exactly "YYYY-MM-DD HH:MM:SS", so the cast shows the stored text without
        // any fraction.
        q.prepare(QStringLiteral("SELECT CAST(STARTTIME AS VARCHAR(19)), CAST(ENDTIME AS VARCHAR(19)) "
                                 "FROM Schedules WHERE KEYFIELD = ?"));
        q.addBindValue(key);
        QVERIFY(q.exec() && q.next());
        // 08:05:07.450 is written as 08:05:07.
        QCOMPARE(q.value(0).toString(), QStringLiteral("2024-01-15 08:05:07"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("2024-01-15 23:30:00"));
    }

    void dateTimesRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("the zero date") << wallClock(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("midnight") << wallClock(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("last second of a day") << wallClock(QDate(2024, 12, 31), QTime(23, 59, 59));
        QTest::newRow("leap day") << wallClock(QDate(2024, 2, 29), QTime(12, 30));
        QTest::newRow("far future") << wallClock(QDate(9999, 12, 31), QTime(23, 59, 59));
    }
    void dateTimesRoundTrip()
    {
        QFETCH(QDateTime, value);
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("x"));
        a.start = value;
        a.end = value;
        const QString key = store.save(std::nullopt, a);
        const auto read = store.findByKey(key);
        QVERIFY(read);
        QCOMPARE(read->start, value);
        QCOMPARE(read->end, value);
        // Binding the read values finds the row again, so a read and a later write agree on the
        // text.
        QCOMPARE(keysAt(c.database(), value, value), QStringList { key });
    }

    // A file written by another tool may hold a date-time in any text. The grid's read, the
    // stores' lookups and the list read it alike, so that the row a save compares is the row shown.
    void everyReadTakesStoredTextsAlike_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2024, 1, 15);
        QTest::newRow("plain") << "2024-01-15 08:30:00" << wallClock(day, QTime(8, 30));
        QTest::newRow("with a T") << "2024-01-15T08:30:00" << wallClock(day, QTime(8, 30));
        QTest::newRow("date alone") << "2024-01-15" << wallClock(day, QTime(0, 0));
        // Milliseconds already present in stored text are kept when read, here 450.
        QTest::newRow("milliseconds") << "2024-01-15 08:30:00.450" << wallClock(day, QTime(8, 30, 0, 450));
        QTest::newRow("blank before") << " 2024-01-15 08:30:00" << wallClock(day, QTime(8, 30));
        // Anything that is not a strict ISO date, with or without a time, reads as zeroDateTime();
        // only leading blanks are accepted.
        QTest::newRow("sign in the hour") << "2024-01-15 +8:30:00" << zeroDateTime();
        QTest::newRow("blank in the hour") << "2024-01-15  8:30:00" << zeroDateTime();
        QTest::newRow("no such day") << "2024-02-30 08:30:00" << zeroDateTime();
        QTest::newRow("no such hour") << "2024-01-15 25:30:00" << zeroDateTime();
        QTest::newRow("regional text") << "15-01-2024 08:30" << zeroDateTime();
        QTest::newRow("empty") << "" << zeroDateTime();
    }
    void everyReadTakesStoredTextsAlike()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        MIRVO_SQLITE_ONLY(); // a TIMESTAMP column holds no text
        TestDatabase file;
        Connection c;
        file.open(c);
        QSqlQuery q(c.database());
        // Both times get the same raw text, bypassing the store's own conversion.
        q.prepare(
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, MEK) VALUES (?, ?, ?, 1)"));
        q.addBindValue(QStringLiteral("{K}"));
        q.addBindValue(stored);
        q.addBindValue(stored);
        QVERIFY(q.exec());

        const auto byKey = AppointmentStore(c.database()).findByKey(QStringLiteral("{K}"));
        QVERIFY(byKey);
        QCOMPARE(byKey->start, expected);
        const std::vector<Appointment> window = readScheduleWindow(c.database(), 1, 1);
        QCOMPARE(window.size(), std::size_t(1));
        QCOMPARE(window.front().start, expected);
        QCOMPARE(window.front().end, expected);
        // The list's row and the key lookup's row compare as the same stored row.
        QCOMPARE(compareStored(window.front(), byKey), StoredRow::AsRead);
    }

    // Copenhagen skips 02:00-03:00 on 28 March 2027 and passes it twice on 31 October 2027.
    // A booking is stored and read back with the date and times as typed all the same.
    void clockChangeNightsKeepTheTypedTimes_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        const QDate spring(2027, 3, 28);
        const QDate autumn(2027, 10, 31);
        QTest::newRow("spring: inside the skipped hour") << spring << QTime(2, 0) << QTime(2, 30);
        QTest::newRow("spring: across the skipped hour") << spring << QTime(1, 30) << QTime(3, 30);
        QTest::newRow("autumn: inside the doubled hour") << autumn << QTime(2, 0) << QTime(2, 30);
        QTest::newRow("autumn: across the doubled hour") << autumn << QTime(1, 30) << QTime(3, 30);
        QTest::newRow("an ordinary day") << QDate(2027, 6, 14) << QTime(2, 0) << QTime(2, 30);
    }
    void clockChangeNightsKeepTheTypedTimes()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("night"));
        a.start = wallClock(date, start);
        a.end = wallClock(date, end);
        const QString key = store.save(std::nullopt, a);

        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("SELECT CAST(STARTTIME AS VARCHAR(19)), CAST(ENDTIME AS VARCHAR(19)) "
                                 "FROM Schedules WHERE KEYFIELD = ?"));
        q.addBindValue(key);
        QVERIFY(q.exec() && q.next());
        const QString day = date.toString(Qt::ISODate);
        // The stored text is the typed wall clock, for example "2027-03-28 02:00:00" inside the
        // skipped hour.
        QCOMPARE(q.value(0).toString(), day + start.toString(QStringLiteral(" HH:mm:ss")));
        QCOMPARE(q.value(1).toString(), day + end.toString(QStringLiteral(" HH:mm:ss")));

        const auto read = store.findByKey(key);
        QVERIFY(read);
        QCOMPARE(read->start.date(), date);
        QCOMPARE(read->start.time(), start);
        QCOMPARE(read->end.date(), date);
        QCOMPARE(read->end.time(), end);
        // Looking up by the read times finds the row, so the times match what was written.
        QCOMPARE(keysAt(c.database(), read->start, read->end), QStringList { key });
    }

    void rejectedStatementThrowsTheDatabasesText()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment a = appointment(QStringLiteral("x"));
        a.key = QStringLiteral("{DUP}");
        store.insert(a);
        try {
            // The second insert reuses {DUP}; QFAIL is reached only if no exception is thrown.
            store.insert(a);
            QFAIL("a second row with the same key was accepted");
        } catch (const MirvoError &e) {
            // The message is the database's own text, which mentions the unique key on both
            // engines.
            QVERIFY2(
                e.message().contains(QLatin1String("unique"), Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

    void aWriteThroughOneConnectionIsSeenByAnother()
    {
        TestDatabase file;
        Connection first;
        file.open(first);
        Connection second;
        file.open(second);
        const QString key
            = AppointmentStore(first.database()).save(std::nullopt, appointment(QStringLiteral("x")));
        // The second connection sees the row, so save has committed before it returns.
        const auto seen = AppointmentStore(second.database()).findByKey(key);
        QVERIFY(seen);
        QCOMPARE(seen->heading, QStringLiteral("x"));
    }

    void aWriterWaitsForAnotherCopysWriteInsteadOfFailing()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        AppointmentStore store(c.database());
        Appointment shared = appointment(QStringLiteral("before"));
        shared.key = QStringLiteral("{SHARED}");
        store.insert(shared);

        // The other copy changes the same row and holds its transaction open for a while.
        QSemaphore holding;
        // Set just before the other thread commits, so the main thread can tell whether its own
        // update waited.
        std::atomic<bool> committing = false;
        QThread *other = QThread::create([&] {
            Connection oc;
            file.open(oc);
            QSqlDatabase db = oc.database();
            db.transaction();
            AppointmentStore(db).update(shared.key, appointment(QStringLiteral("other copy")));
            // Released only after the other thread's update, so the main thread writes while that
            // transaction is still open.
            holding.release();
            QThread::msleep(300);
            committing = true;
            db.commit();
        });
        other->start();
        // Blocks until the other thread holds its write.
        holding.acquire();

        store.update(shared.key, appointment(QStringLiteral("this copy")));
        QVERIFY(committing); // the write above returned only after the other copy let go
        other->wait();
        delete other;
        // The last writer wins: the row stays single and ends with this connection's heading.
        QCOMPARE(rowCount(c.database()), 1);
        QCOMPARE(store.findByKey(shared.key)->heading, QStringLiteral("this copy"));
    }
};

QTEST_GUILESS_MAIN(TestAppointmentStore)
#include "tst_appointmentstore.moc"
