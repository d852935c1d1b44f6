/*
 * Checks that AppointmentChanges writes each create, edit, move and remove through its own
 * connection, announces each write once through its changed signal with the row before and after,
 * and reports outdated when it wrote nothing. A Desk opens two connections to one test database
 * and inserts the row from the other one. That other connection can then change the row, delete it
 * or rename the table away before the service acts. Conflict questions go through the ask
 * callback, which records what was found and returns a preset choice. Each case then compares the
 * announcements, the table as the other connection reads it, and the number of history steps.
 */
#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Every row built by appointment() carries this key, so described() can tell the row both
// connections read ("key") from a row the service inserted under another key ("new").
const QString key = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

Appointment appointment(const QString &subject)
{
    Appointment a;
    a.key = key;
    // One hour, 08:00 to 09:00. Call::Move adds 3600 seconds to both ends, giving 09:00 to 10:00.
    a.start = wallClock(QDate(2024, 1, 15), QTime(8, 0));
    a.end = wallClock(QDate(2024, 1, 15), QTime(9, 0));
    a.heading = subject;
    a.colour = 15780518;
    a.resource = 1;
    return a;
}

// "subject hh:mm resource@key", where key is "key" for the row read and "new" for any other.
QString described(const std::optional<Appointment> &a)
{
    // The empty side of a change prints as "-": nothing before a create, nothing after a delete.
    if (!a)
        return QStringLiteral("-");
    // For example, heading "as read", start 08:00, resource 1 and the shared key give "as read
    // 08:00 1@key". The first arg() fills %1 and %2 from two strings, and the next two calls fill
    // %3 and %4.
    return QStringLiteral("%1 %2 %3@%4")
        .arg(a->heading, a->start.time().toString(QStringLiteral("hh:mm")))
        .arg(a->resource)
        .arg(a->key == key ? QStringLiteral("key") : QStringLiteral("new"));
}

// What another workstation does after this copy read the row.
enum class Other
{
    Nothing,
    Changes,
    Deletes,
    // The table is renamed rather than dropped, so the test can rename it back and see that
    // nothing was written.
    TakesTheTable // the table renamed away: every statement fails
};

enum class Call
{
    Create,
    Edit,
    Move,
    Remove
};

// The program's service on its connection, another workstation's connection, the row both
// read ("as read" on resource 1 at 08:00-09:00), and every announcement the service made.
struct Desk
{
    // Declared first, so it is built before both connections that open it and destroyed after
    // them.
    TestDatabase db;
    Connection mine;
    Connection other;
    // Built in the constructor only after the other connection's insert, so the service starts
    // with the row already stored.
    std::unique_ptr<AppointmentChanges> changes;
    // One entry per signal, in the order emitted. Comparing the whole list catches both a missing
    // announcement and a doubled one.
    QStringList announced;
    // Each StoredRow the service passed to ask, that is, what it found instead of the row it was
    // given.
    QList<StoredRow> questions;
    // Theirs by default, so a conflict that a case doesn't expect leaves the stored row alone.
    ConflictChoice answer = ConflictChoice::Theirs;
    // Captures this, so the callback reads whatever answer the test set last, even after the Desk
    // was built.
    const ConflictQuestion ask = [this](StoredRow found) {
        questions.append(found);
        return answer;
    };

    Desk()
    {
        db.open(mine);
        db.open(other);
        // Inserted through the other connection before the service exists, so both sides start
        // from the same "as read" row.
        AppointmentStore(other.database()).insert(appointment(QStringLiteral("as read")));
        changes = std::make_unique<AppointmentChanges>(mine.database());
        QObject::connect(changes.get(), &AppointmentChanges::changed, [this](const AppointmentChange &c) {
            announced.append(described(c.before) + QStringLiteral(" > ") + described(c.after));
        });
        QObject::connect(changes.get(), &AppointmentChanges::outdated, [this](const QString &k) {
            // Only the test key is shortened to "key"; any other key is shown as it is.
            announced.append(QStringLiteral("outdated ") + (k == key ? QStringLiteral("key") : k));
        });
    }

    // Other::Nothing runs no statement. The statements have no WHERE clause; the table holds just
    // the one row, so each acts on that row.
    void otherDoes(Other what)
    {
        QSqlQuery q(other.database());
        if (what == Other::Changes)
            QVERIFY(q.exec(QStringLiteral("UPDATE Schedules SET SUBJECT = 'theirs'")));
        else if (what == Other::Deletes)
            QVERIFY(q.exec(QStringLiteral("DELETE FROM Schedules")));
        else if (what == Other::TakesTheTable)
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE Schedules RENAME TO Away")));
    }

    // Every stored row, described, by subject.
    QStringList stored() const
    {
        // Read through the other connection, as another workstation sees the table. ORDER BY
        // SUBJECT puts "as read" before "mine" in the create case.
        QSqlQuery q(other.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT %1 FROM Schedules ORDER BY SUBJECT").arg(appointmentColumns()));
        QStringList rows;
        while (q.next())
            rows.append(described(appointmentFromQuery(q)));
        return rows;
    }

    void call(Call what)
    {
        // The row as both connections read it. Edit, move and remove pass it as what the service
        // believes is stored, so it can compare it with the actual row.
        const Appointment read = appointment(QStringLiteral("as read"));
        switch (what) {
        case Call::Create:
            // Create takes no read row and no conflict callback. Its appointment has the shared
            // key, yet the expected results show it stored under a new key beside the existing
            // row.
            changes->create(appointment(QStringLiteral("mine")));
            break;
        case Call::Edit:
            changes->edit(read, appointment(QStringLiteral("mine")), ask);
            break;
        case Call::Move:
            // One hour later and on resource 2, which described() shows as "as read 09:00 2@key".
            changes->move(read, read.start.addSecs(3600), read.end.addSecs(3600), 2, ask);
            break;
        case Call::Remove:
            changes->remove(read, ask);
            break;
        }
    }
};

} // namespace

// Registers these types so the QTest data columns can hold them.
Q_DECLARE_METATYPE(Other)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(ConflictChoice)

class TestAppointmentChanges : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, before any other slot.
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // Each call writes once and says so once, with the row before and after; one that wrote
    // nothing says that the row shown is out of date; one the database refuses says nothing.
    void everyChangeIsAnnouncedOnce_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<Other>("other");
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("steps");
        // The row as read, and the row after Other::Changes has set its subject to "theirs".
        const QString asRead = QStringLiteral("as read 08:00 1@key");
        const QString theirs = QStringLiteral("theirs 08:00 1@key");
        const auto mine = ConflictChoice::Mine;
        // Theirs means the stored row is kept.
        const auto keep = ConflictChoice::Theirs;
        QTest::newRow("create on a booked slot: a new row beside it")
            << Call::Create << Other::Nothing << mine << QStringList { "- > mine 08:00 1@new" }
            << QStringList { asRead, "mine 08:00 1@new" } << 1;
        QTest::newRow("edit") << Call::Edit << Other::Nothing << mine
                              << QStringList { asRead + " > mine 08:00 1@key" }
                              << QStringList { "mine 08:00 1@key" } << 1;
        // The before side is the other workstation's version, not the one this copy read.
        QTest::newRow("edit over a change, overwritten")
            << Call::Edit << Other::Changes << mine << QStringList { theirs + " > mine 08:00 1@key" }
            << QStringList { "mine 08:00 1@key" } << 1;
        // Keeping their version writes nothing, so the service adds no history step and announces
        // only that the shown row is out of date.
        QTest::newRow("edit over a change, theirs kept")
            << Call::Edit << Other::Changes << keep << QStringList { "outdated key" }
            << QStringList { theirs } << 0;
        // The row is gone, so choosing Mine inserts it again under a new key, with "-" as the
        // before side.
        QTest::newRow("edit of a row deleted elsewhere, saved as new")
            << Call::Edit << Other::Deletes << mine << QStringList { "- > mine 08:00 1@new" }
            << QStringList { "mine 08:00 1@new" } << 1;
        QTest::newRow("move") << Call::Move << Other::Nothing << mine
                              << QStringList { asRead + " > as read 09:00 2@key" }
                              << QStringList { "as read 09:00 2@key" } << 1;
        QTest::newRow("delete") << Call::Remove << Other::Nothing << mine << QStringList { asRead + " > -" }
                                << QStringList() << 1;
        // There is nothing left to delete, so the service reports outdated and records no step.
        QTest::newRow("delete of a row deleted elsewhere")
            << Call::Remove << Other::Deletes << mine << QStringList { "outdated key" } << QStringList() << 0;
        QTest::newRow("delete over a change, kept")
            << Call::Remove << Other::Changes << keep << QStringList { "outdated key" }
            << QStringList { theirs } << 0;
        // With the table gone, the write fails. The service neither announces anything nor records
        // a step.
        QTest::newRow("create refused")
            << Call::Create << Other::TakesTheTable << mine << QStringList() << QStringList { asRead } << 0;
        QTest::newRow("delete refused")
            << Call::Remove << Other::TakesTheTable << mine << QStringList() << QStringList { asRead } << 0;
    }
    void everyChangeIsAnnouncedOnce()
    {
        QFETCH(Call, call);
        QFETCH(Other, other);
        QFETCH(ConflictChoice, answer);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, stored);
        QFETCH(int, steps);
        // A fresh Desk per data row, so each case starts from the single "as read" row.
        Desk desk;
        // Set before otherDoes and call, so ask returns this choice to any conflict question.
        desk.answer = answer;
        desk.otherDoes(other);

        if (other == Other::TakesTheTable) {
            // The refusal must reach the caller as a MirvoError.
            QVERIFY_THROWS_EXCEPTION(MirvoError, desk.call(call));
            // The table back, to see that nothing was written.
            QSqlQuery(desk.other.database()).exec(QStringLiteral("ALTER TABLE Away RENAME TO Schedules"));
        } else {
            desk.call(call);
        }

        QCOMPARE(desk.announced, announced);
        QCOMPARE(desk.stored(), stored);
        // Counts the history steps, one per write that succeeded.
        QCOMPARE(desk.changes->history().count(), steps);
    }

    // Undo and redo are changes too: each is announced as written, back and forth; one that
    // leaves another workstation's version says the row shown is out of date.
    void undoAndRedoAreAnnounced()
    {
        Desk desk;
        const Appointment read = appointment(QStringLiteral("as read"));
        // The edit and the remove leave two history steps. The remove passes "mine", which matches
        // what is now stored, so no question is asked.
        desk.changes->edit(read, appointment(QStringLiteral("mine")), desk.ask);
        desk.changes->remove(appointment(QStringLiteral("mine")), desk.ask);
        // Cleared so that only the announcements from undo and redo are compared.
        desk.announced.clear();

        // The first undo reverses the remove, bringing "mine" back under the same key. The second
        // undo reverses the edit.
        QVERIFY(desk.changes->undo(desk.ask));
        QVERIFY(desk.changes->undo(desk.ask));
        QVERIFY(!desk.changes->undo(desk.ask)); // nothing left
        // Redo applies the edit again, so the edit becomes the next step to undo.
        QVERIFY(desk.changes->redo(desk.ask));
        QCOMPARE(desk.announced,
            (QStringList { "- > mine 08:00 1@key", "mine 08:00 1@key > as read 08:00 1@key",
                "as read 08:00 1@key > mine 08:00 1@key" }));
        QVERIFY(desk.questions.isEmpty());

        desk.announced.clear();
        // The stored row now differs from "mine", which the undo of the edit expects to find.
        desk.otherDoes(Other::Changes);
        // Ask returns the default Theirs, so the undo writes nothing and reports failure.
        QVERIFY(!desk.changes->undo(desk.ask));
        QCOMPARE(desk.questions, QList<StoredRow> { StoredRow::Changed });
        QCOMPARE(desk.announced, QStringList { "outdated key" });
        QCOMPARE(desk.stored(), QStringList { "theirs 08:00 1@key" });
        // A refused undo stays in the history, so it can be tried again.
        QVERIFY(desk.changes->history().canUndo());

        desk.announced.clear();
        desk.answer = ConflictChoice::Mine;
        // With Mine, the undo overwrites their version. The announcement shows "theirs" as the
        // before side.
        QVERIFY(desk.changes->undo(desk.ask));
        QCOMPARE(desk.announced, QStringList { "theirs 08:00 1@key > as read 08:00 1@key" });
    }
};

// Runs the tests with a QCoreApplication, since this file builds no widgets.
QTEST_GUILESS_MAIN(TestAppointmentChanges)
#include "tst_appointmentchanges.moc"
