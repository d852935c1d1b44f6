/*
 * Tests the undo history of appointment changes on one test database opened through two
 * connections. Copies writes each change to the store on its own connection and then records it in
 * AppointmentHistory. Undo and redo pass each step to a writer that applies it through
 * AppointmentConflicts; when the conflict callback is called, the fixture notes the StoredRow it
 * was given and replies with the chosen ConflictChoice. The second connection stands for another
 * workstation that changes the table behind the history's back. The tests cover step order, a row
 * changed by the other workstation, and a write the database refuses.
 */
#include "appointments/appointmenthistory.h"
#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>
#include <QUndoStack>

namespace {

// Every appointment built here shares this key, so all writes and reads hit the same row.
const QString key = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// A one-hour slot on 15 Jan 2024 from `hour`, so hour 8 gives 8:00–9:00; only subject and hour
// vary, which is all stored() shows.
Appointment appointment(const QString &subject, int hour = 8)
{
    Appointment a;
    a.key = key;
    a.start = wallClock(QDate(2024, 1, 15), QTime(hour, 0));
    a.end = wallClock(QDate(2024, 1, 15), QTime(hour + 1, 0));
    a.heading = subject;
    a.notes = QStringLiteral("line\r\n");
    a.colour = 15780518;
    a.resource = 1;
    return a;
}

// The program's connection with its history, and another workstation's connection.
struct Copies
{
    TestDatabase db;
    Connection mine;
    Connection other;
    // Each StoredRow passed to the conflict callback, in order; empty while no step met a
    // conflict.
    QList<StoredRow> questions;
    // The reply to every question; Theirs until a test sets it.
    ConflictChoice answer = ConflictChoice::Theirs;
    AppointmentHistory history;
    // Writes a step as the program does: over the row as this copy left it, or asks.
    const ChangeWriter writeStep = [this](const AppointmentChange &change) {
        // A new AppointmentConflicts on this copy's database for each step.
        return AppointmentConflicts(mine.database()).apply(change, [this](StoredRow found) {
            questions.append(found);
            return answer;
        });
    };

    // Both connections open the same test database, so what `other` runs is seen through `mine`.
    Copies()
    {
        db.open(mine);
        db.open(other);
    }

    // False both when there is no step and when the reply kept the other workstation's row.
    bool undo() { return history.undo(writeStep); }
    bool redo() { return history.redo(writeStep); }

    // Written as the commands write, then recorded.
    void write(const AppointmentChange &change)
    {
        AppointmentStore store(mine.database());
        // The operation follows which sides are present: no `after` removes, both update, only
        // `after` inserts; e.g. {nullopt, created} inserts.
        if (!change.after)
            store.remove(change.key());
        else if (change.before)
            store.update(change.key(), *change.after);
        else
            store.insert(*change.after);
        history.record(change);
    }

    // The stored row's subject and start hour, "" when there is none.
    QString stored() const
    {
        const std::optional<Appointment> row = AppointmentStore(mine.database()).findByKey(key);
        // E.g. "new 8" for subject "new" starting at 8:00.
        return row ? QStringLiteral("%1 %2").arg(row->heading).arg(row->start.time().hour()) : QString();
    }

    void otherRuns(const QString &statement)
    {
        QSqlQuery q(other.database());
        QVERIFY2(q.exec(statement), qPrintable(statement));
    }
};

} // namespace

class TestAppointmentHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // Create, move, edit and delete, then every step back and forward again, in order.
    void stepsGoBackAndForthInOrder()
    {
        Copies copies;
        const Appointment created = appointment(QStringLiteral("new"));
        const Appointment moved = appointment(QStringLiteral("new"), 10);
        const Appointment edited = appointment(QStringLiteral("edited"), 10);
        copies.write({ std::nullopt, created });
        copies.write({ created, moved });
        copies.write({ moved, edited });
        copies.write({ edited, std::nullopt });
        // states[i] is the stored result after i steps, so undoing step 4 must leave states[3] and
        // redoing step 1 must leave states[1].
        const QStringList states { "", "new 8", "new 10", "edited 10", "" };
        QCOMPARE(copies.history.count(), 4);

        for (int step = 4; step > 0; --step) {
            QVERIFY(copies.undo());
            QCOMPARE(copies.stored(), states[step - 1]);
        }
        QVERIFY(!copies.history.canUndo());
        QVERIFY(!copies.undo());
        for (int step = 1; step <= 4; ++step) {
            QVERIFY(copies.redo());
            QCOMPARE(copies.stored(), states[step]);
        }
        QVERIFY(!copies.redo());
        // No question arises, since each step finds the row as the previous one left it.
        QVERIFY(copies.questions.isEmpty());

        // A save that changed nothing is no step to undo, and the step undone stays to redo.
        copies.undo();
        // After the undo the row holds `edited` again, so this write leaves the stored values as
        // they were.
        copies.write({ edited, edited });
        QCOMPARE(copies.history.count(), 4);
        QVERIFY(copies.history.canRedo());
    }

    // An undo over another workstation's later change asks; leaving theirs keeps the step.
    void undoOverAnotherWorkstationsChangeAsks_data()
    {
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("stepStays");
        // Mine writes "as read" over theirs and the step moves to redo; Theirs leaves their
        // subject, undo returns false and the step stays to undo.
        QTest::newRow("overwrite") << ConflictChoice::Mine << "as read 8" << false;
        QTest::newRow("leave theirs") << ConflictChoice::Theirs << "theirs 8" << true;
    }
    void undoOverAnotherWorkstationsChangeAsks()
    {
        QFETCH(ConflictChoice, answer);
        QFETCH(QString, stored);
        QFETCH(bool, stepStays);
        Copies copies;
        // Inserted without recording, so the only step in the history is the edit to "mine".
        AppointmentStore(copies.mine.database()).insert(appointment(QStringLiteral("as read")));
        copies.write({ appointment(QStringLiteral("as read")), appointment(QStringLiteral("mine")) });
        // No WHERE clause: the table holds only this one row.
        copies.otherRuns(QStringLiteral("UPDATE Schedules SET SUBJECT = 'theirs'"));
        copies.answer = answer;

        QCOMPARE(copies.undo(), !stepStays);
        QCOMPARE(copies.questions, QList<StoredRow> { StoredRow::Changed });
        QCOMPARE(copies.stored(), stored);
        QCOMPARE(copies.history.canUndo(), stepStays);
        QCOMPARE(copies.history.canRedo(), !stepStays);
    }

    // A write the database refuses leaves the step where it was, to be tried again.
    void aFailedUndoKeepsTheStep()
    {
        Copies copies;
        copies.write({ std::nullopt, appointment(QStringLiteral("new")) });
        copies.write({ appointment(QStringLiteral("new")), std::nullopt });
        // With the table renamed, the undo's write fails and throws.
        copies.otherRuns(QStringLiteral("ALTER TABLE Schedules RENAME TO Away"));

        QVERIFY_THROWS_EXCEPTION(MirvoError, copies.undo());
        // Index 2 means both recorded steps still count as done.
        QCOMPARE(copies.history.stack()->index(), 2);
        QVERIFY(copies.history.canUndo());
        QVERIFY(!copies.history.canRedo());

        // Once the name is back the same step succeeds: undoing the deletion restores "new 8",
        // redo deletes it again.
        copies.otherRuns(QStringLiteral("ALTER TABLE Away RENAME TO Schedules"));
        QVERIFY(copies.undo());
        QCOMPARE(copies.stored(), QStringLiteral("new 8"));
        QVERIFY(copies.redo());
        QCOMPARE(copies.stored(), QString());
    }
};

QTEST_GUILESS_MAIN(TestAppointmentHistory)
#include "tst_appointmenthistory.moc"
