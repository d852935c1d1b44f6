/*
 * Tests how a save, a delete, an undo or a redo of one appointment finds out that another
 * workstation changed or deleted the row after this copy read it, and what ends up stored. Each
 * test builds a TwoCopies: one test database opened through two connections, with the row inserted
 * through `mine`. `otherDoes` then plays the other workstation's plain update or delete by key.
 * AppointmentConflicts runs on `mine` with a callback that records each StoredRow it is asked
 * about and returns a scripted ConflictChoice. The test then checks the questions asked, the
 * returned value and the row left in Schedules, often through compareStored.
 */
#include "data/appointmentconflict.h"
#include "data/appointmentlistmodel.h"
#include "data/appointmentstore.h"
#include "data/connection.h"
#include "data/resourcestore.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Every row in these tests uses this one key, so `otherDoes`, `stored` and the key checks all
// address the same row; a save that reports any other key has written a new row.
const QString key = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Only the heading varies between calls, so two appointments from here differ only in their
// subject; tests use `compareStored(appointment(x), row)` to check a stored row against the
// subject they expect.
Appointment appointment(const QString &subject)
{
    Appointment a;
    a.key = key;
    a.start = wallClock(QDate(2024, 1, 15), QTime(8, 30));
    a.end = wallClock(QDate(2024, 1, 15), QTime(9, 0));
    a.heading = subject;
    // The "notes" data row chops the last two characters, so the notes must keep at least two
    // characters for that to count as a change.
    a.notes = QStringLiteral("line 1\r\nline 2\r\n");
    a.colour = 15780518;
    a.resource = 1;
    return a;
}

// Counts every row in Schedules, not only those with `key`. A save after a delete can then be
// checked to leave exactly one row, and a dropped or deleted row to leave none.
int rowCount(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM Schedules"));
    // COUNT(*) yields one row even on an empty table, so the result is not checked before reading
    // it.
    q.next();
    return q.value(0).toInt();
}

// What the other workstation does between this copy's read and its save or delete.
enum class Other
{
    Nothing,
    Changes,
    Deletes
};

// The program and another workstation, each with its own connection to one database, and the
// row both have read.
struct TwoCopies
{
    TestDatabase db;
    Connection mine;
    Connection other;
    Appointment read = appointment(QStringLiteral("as read"));

    // Both connections open the same TestDatabase, so a write through `other` is seen by reads
    // through `mine`. The row is inserted before any test step, so at the start `read` matches
    // what is stored.
    TwoCopies()
    {
        db.open(mine);
        db.open(other);
        AppointmentStore(mine.database()).insert(read);
    }

    // The other copy writes as an older version of the program does: a plain update by key.
    void otherDoes(Other what, const QString &subject = QStringLiteral("theirs"))
    {
        // Writes through the other connection with AppointmentStore, not AppointmentConflicts, so
        // no conflict callback takes part; Other::Nothing leaves the row as inserted.
        AppointmentStore store(other.database());
        if (what == Other::Changes)
            store.update(key, appointment(subject));
        else if (what == Other::Deletes)
            store.remove(key);
    }

    // Reads through `mine`. An empty result means no row has that key, which the tests treat as
    // deleted.
    std::optional<Appointment> stored(const QString &k = key) const
    {
        return AppointmentStore(mine.database()).findByKey(k);
    }
};

} // namespace

// These declarations let the types be used as QTest data columns and with QFETCH.
Q_DECLARE_METATYPE(Other)
Q_DECLARE_METATYPE(ConflictChoice)
Q_DECLARE_METATYPE(StoredRow)
Q_DECLARE_METATYPE(std::optional<StoredRow>)
Q_DECLARE_METATYPE(Appointment)

class TestAppointmentConflict : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void storedRowComparesEveryValueTheUserSees_data()
    {
        QTest::addColumn<Appointment>("stored");
        QTest::addColumn<bool>("present");
        QTest::addColumn<StoredRow>("expected");
        const Appointment read = appointment(QStringLiteral("as read"));
        // Copies the row as read and applies one change to it, so each data row differs from the
        // read version only in what its lambda touches.
        auto with = [&](auto change) {
            Appointment a = read;
            change(a);
            return a;
        };
        QTest::newRow("as read") << read << true << StoredRow::AsRead;
        // Rebuilds the start from its date and time alone, so only how the time is kept differs,
        // not the clock value shown; the comparison must still report AsRead.
        QTest::newRow("same wall clock, other time zone")
            << with([](Appointment &a) { a.start = QDateTime(a.start.date(), a.start.time()); }) << true
            << StoredRow::AsRead;
        // Image and caption differ, yet the result stays AsRead, so compareStored leaves these two
        // columns out.
        QTest::newRow("image and caption are not the user's")
            << with([](Appointment &a) { a.image = a.caption = QStringLiteral("x"); }) << true
            << StoredRow::AsRead;
        QTest::newRow("start moved") << with([](Appointment &a) { a.start = a.start.addSecs(60); }) << true
                                     << StoredRow::Changed;
        QTest::newRow("end moved") << with([](Appointment &a) { a.end = a.end.addDays(1); }) << true
                                   << StoredRow::Changed;
        QTest::newRow("subject") << with([](Appointment &a) { a.heading += QLatin1Char(' '); }) << true
                                 << StoredRow::Changed;
        QTest::newRow("notes") << with([](Appointment &a) { a.notes.chop(2); }) << true << StoredRow::Changed;
        // Negating keeps the magnitude: 15780518 becomes -15780518, which must still count as a
        // change.
        QTest::newRow("colour") << with([](Appointment &a) { a.colour = -a.colour; }) << true
                                << StoredRow::Changed;
        QTest::newRow("resource") << with([](Appointment &a) { a.resource = 2; }) << true
                                  << StoredRow::Changed;
        // With `present` false the row becomes nullopt, reported as Deleted whatever the
        // appointment holds.
        QTest::newRow("gone") << read << false << StoredRow::Deleted;
    }
    void storedRowComparesEveryValueTheUserSees()
    {
        QFETCH(Appointment, stored);
        QFETCH(bool, present);
        QFETCH(StoredRow, expected);
        const std::optional<Appointment> row = present ? std::optional(stored) : std::nullopt;
        QCOMPARE(compareStored(appointment(QStringLiteral("as read")), row), expected);
    }

    // Save: the other workstation's change or deletion is put to the user, and the answer is
    // what ends up stored.
    void saveAfterAnotherWorkstation_data()
    {
        QTest::addColumn<Other>("other");
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<std::optional<StoredRow>>("asked");
        QTest::addColumn<QString>("storedSubject"); // empty: no row at all
        QTest::addColumn<bool>("underNewKey");
        // The answer here is Theirs, yet "mine" is stored; this shows the answer is only used when
        // a question is actually asked.
        QTest::newRow("unchanged: saved, nothing asked")
            << Other::Nothing << ConflictChoice::Theirs << std::optional<StoredRow>() << "mine" << false;
        QTest::newRow("changed, overwrite")
            << Other::Changes << ConflictChoice::Mine << std::optional(StoredRow::Changed) << "mine" << false;
        QTest::newRow("changed, take theirs") << Other::Changes << ConflictChoice::Theirs
                                              << std::optional(StoredRow::Changed) << "theirs" << false;
        // Saving again after the other workstation's delete writes a new row under a new key
        // rather than the old one.
        QTest::newRow("deleted, save again as new")
            << Other::Deletes << ConflictChoice::Mine << std::optional(StoredRow::Deleted) << "mine" << true;
        QTest::newRow("deleted, drop mine")
            << Other::Deletes << ConflictChoice::Theirs << std::optional(StoredRow::Deleted) << "" << false;
    }
    void saveAfterAnotherWorkstation()
    {
        QFETCH(Other, other);
        QFETCH(ConflictChoice, answer);
        QFETCH(std::optional<StoredRow>, asked);
        QFETCH(QString, storedSubject);
        QFETCH(bool, underNewKey);
        TwoCopies copies;
        copies.otherDoes(other);

        QList<StoredRow> questions;
        const std::optional<QString> written
            = AppointmentConflicts(copies.mine.database())
                  .save(copies.read, appointment(QStringLiteral("mine")), [&](StoredRow found) {
                      questions.append(found);
                      return answer;
                  });

        // Each save asks at most once in these cases, and only when the other workstation wrote
        // something.
        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(questions.first(), *asked);
        QCOMPARE(rowCount(copies.mine.database()), storedSubject.isEmpty() ? 0 : 1);
        // `written` has a value exactly when "mine" ends up stored; "take theirs" and "drop mine"
        // both leave it empty.
        QCOMPARE(written.has_value(), storedSubject == QLatin1String("mine"));
        if (storedSubject.isEmpty())
            return;
        // After a delete, the returned key is the only way to find the new row; otherwise the
        // fixed key still holds.
        const QString storedKey = underNewKey ? written.value_or(QString()) : key;
        QCOMPARE(storedKey != key, underNewKey);
        const std::optional<Appointment> row = copies.stored(storedKey);
        QVERIFY(row);
        QCOMPARE(row->heading, storedSubject);
        // Checks every compared value of the stored row, not only the heading.
        QCOMPARE(compareStored(appointment(storedSubject), row), StoredRow::AsRead);
    }

    // Delete: a changed row is deleted only when the user says so; a row already gone is left
    // so without a question.
    void deleteAfterAnotherWorkstation_data()
    {
        QTest::addColumn<Other>("other");
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("storedSubject"); // empty: deleted
        // An unchanged row is deleted without a question, so the Theirs answer is never used.
        QTest::newRow("unchanged: deleted, nothing asked")
            << Other::Nothing << ConflictChoice::Theirs << false << "";
        QTest::newRow("changed, delete anyway") << Other::Changes << ConflictChoice::Mine << true << "";
        QTest::newRow("changed, keep theirs") << Other::Changes << ConflictChoice::Theirs << true << "theirs";
        // A row the other copy already deleted needs no question; `kept` is then empty, like after
        // a real delete.
        QTest::newRow("already deleted: nothing asked")
            << Other::Deletes << ConflictChoice::Mine << false << "";
    }
    void deleteAfterAnotherWorkstation()
    {
        QFETCH(Other, other);
        QFETCH(ConflictChoice, answer);
        QFETCH(bool, asked);
        QFETCH(QString, storedSubject);
        TwoCopies copies;
        copies.otherDoes(other);

        int questions = 0;
        // `remove` returns the row left in place: nullopt when it is gone, otherwise the stored
        // version that was kept, here "theirs".
        const std::optional<Appointment> kept
            = AppointmentConflicts(copies.mine.database()).remove(copies.read, [&](StoredRow found) {
                  ++questions;
                  // QCOMPARE returns from the enclosing function on failure. Wrapping it in a
                  // lambda that is called at once lets it return from that lambda, because the
                  // callback itself must return a ConflictChoice.
                  [&] { QCOMPARE(found, StoredRow::Changed); }();
                  return answer;
              });

        QCOMPARE(questions, asked ? 1 : 0);
        const std::optional<Appointment> row = copies.stored();
        QCOMPARE(row.has_value(), !storedSubject.isEmpty());
        QCOMPARE(kept.has_value(), !storedSubject.isEmpty());
        if (row) {
            QCOMPARE(row->heading, storedSubject);
            QCOMPARE(kept->heading, storedSubject);
        }
    }

    // "Overwrite" means over the version the user was told about: a change made while the
    // question was open is put to the user again.
    void overwriteChecksAgainstTheVersionShown()
    {
        TwoCopies copies;
        copies.otherDoes(Other::Changes, QStringLiteral("theirs 1"));
        int questions = 0;
        AppointmentConflicts(copies.mine.database())
            .save(copies.read, appointment(QStringLiteral("mine")), [&](StoredRow) {
                // On the first question the other copy changes the row again, to "theirs 2". The
                // Mine answer only covered "theirs 1", so the save must find the new change and
                // ask again: two questions in all, and then "mine" is stored.
                if (++questions == 1)
                    copies.otherDoes(Other::Changes, QStringLiteral("theirs 2"));
                return ConflictChoice::Mine;
            });
        QCOMPARE(questions, 2);
        QCOMPARE(copies.stored()->heading, QStringLiteral("mine"));
    }

    // Two copies that read the same row both save: exactly one is written, the other is told.
    void ofTwoSavesFromTheSameReadOneIsTold()
    {
        TwoCopies copies;
        // Same wrapping as above, so QFAIL can be used inside a callback that returns a value.
        const auto neverAsked = [](StoredRow) -> ConflictChoice {
            [] { QFAIL("asked"); }();
            return ConflictChoice::Theirs;
        };
        // The first save finds the row as read, so it writes without asking.
        AppointmentConflicts(copies.other.database())
            .save(copies.read, appointment(QStringLiteral("first")), neverAsked);
        // tryUpdate takes no callback. It reports Changed together with the version it found
        // stored, here "first", and the stored row stays "first".
        const CheckedWrite second = AppointmentConflicts(copies.mine.database())
                                        .tryUpdate(copies.read, appointment(QStringLiteral("second")));
        QCOMPARE(second.found, StoredRow::Changed);
        QVERIFY(second.stored);
        QCOMPARE(second.stored->heading, QStringLiteral("first"));
        QCOMPARE(copies.stored()->heading, QStringLiteral("first"));
    }

    // What a save or delete reports as written is what an undo puts back: the version that
    // was stored before it, also when that was another workstation's.
    void writesReportTheVersionTheyReplaced_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<Other>("other");
        QTest::addColumn<QString>("before"); // empty: none
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("newKey");
        QTest::newRow("save over the row as read") << false << Other::Nothing << "as read"
                                                   << "mine" << false;
        QTest::newRow("save over their change") << false << Other::Changes << "theirs"
                                                << "mine" << false;
        // `before` is empty because nothing was stored under the key when the save wrote its new
        // row.
        QTest::newRow("save again after their delete") << false << Other::Deletes << ""
                                                       << "mine" << true;
        QTest::newRow("delete the row as read") << true << Other::Nothing << "as read"
                                                << "" << false;
        QTest::newRow("delete their change") << true << Other::Changes << "theirs"
                                             << "" << false;
        // Deleting a row that is already gone records neither a before nor an after.
        QTest::newRow("delete what they deleted: nothing") << true << Other::Deletes << ""
                                                           << "" << false;
    }
    void writesReportTheVersionTheyReplaced()
    {
        QFETCH(bool, remove);
        QFETCH(Other, other);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, newKey);
        TwoCopies copies;
        copies.otherDoes(other);
        AppointmentConflicts conflicts(copies.mine.database());
        const auto mine = [](StoredRow) { return ConflictChoice::Mine; };
        // Filled through the out-parameter: `before` is the version the write replaced, `after` is
        // the one it stored.
        AppointmentChange change;
        if (remove)
            conflicts.remove(copies.read, mine, &change);
        else
            conflicts.save(copies.read, appointment(QStringLiteral("mine")), mine, &change);
        QCOMPARE(change.before ? change.before->heading : QString(), before);
        QCOMPARE(change.after ? change.after->heading : QString(), after);
        if (change.after) {
            QCOMPARE(change.after->key != key, newKey);
            // The reported `after` must match the row actually stored under its key, which after a
            // delete is the new key.
            QCOMPARE(compareStored(*change.after, copies.stored(change.after->key)), StoredRow::AsRead);
        }
    }

    // Undo and redo turn the row from the version this copy left into the one before; one that
    // another workstation changed or deleted since is put to the user first.
    void applyAfterAnotherWorkstation_data()
    {
        // `from` is what is stored before the other copy acts; the change is applied from `from`
        // to `to`, so an empty `to` means the row should go.
        QTest::addColumn<QString>("from"); // the row as this copy left it; empty: none
        QTest::addColumn<QString>("to"); // empty: none
        QTest::addColumn<Other>("other");
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<std::optional<StoredRow>>("asked");
        QTest::addColumn<QString>("stored"); // empty: no row
        const auto none = std::optional<StoredRow>();
        const Other nothing = Other::Nothing;
        const ConflictChoice mine = ConflictChoice::Mine;
        const ConflictChoice theirs = ConflictChoice::Theirs;
        QTest::newRow("undo an edit") << "edited"
                                      << "as read" << nothing << theirs << none << "as read";
        QTest::newRow("undo an edit they changed, overwrite")
            << "edited"
            << "as read" << Other::Changes << mine << std::optional(StoredRow::Changed) << "as read";
        QTest::newRow("undo an edit they changed, leave theirs")
            << "edited"
            << "as read" << Other::Changes << theirs << std::optional(StoredRow::Changed) << "theirs";
        QTest::newRow("undo an edit they deleted, create it again")
            << "edited"
            << "as read" << Other::Deletes << mine << std::optional(StoredRow::Deleted) << "as read";
        QTest::newRow("undo an edit they deleted, leave it deleted")
            << "edited"
            << "as read" << Other::Deletes << theirs << std::optional(StoredRow::Deleted) << "";
        QTest::newRow("undo a delete: the row comes back")
            << ""
            << "as read" << nothing << theirs << none << "as read";
        QTest::newRow("undo a create: the row goes") << "as read"
                                                     << "" << nothing << theirs << none << "";
        QTest::newRow("undo a create they deleted: nothing to ask")
            << "as read"
            << "" << Other::Deletes << theirs << none << "";
        QTest::newRow("undo a create they changed, delete anyway")
            << "as read"
            << "" << Other::Changes << mine << std::optional(StoredRow::Changed) << "";
        // The other copy already stored "theirs", which is exactly what `to` asks for, so no
        // question is asked and apply reports success.
        QTest::newRow("they already wrote what the undo writes")
            << "edited"
            << "theirs" << Other::Changes << theirs << none << "theirs";
    }
    void applyAfterAnotherWorkstation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Other, other);
        QFETCH(ConflictChoice, answer);
        QFETCH(std::optional<StoredRow>, asked);
        QFETCH(QString, stored);
        TwoCopies copies;
        // Replaces the row TwoCopies inserted with `from`, or leaves no row at all when `from` is
        // empty, as after a delete.
        AppointmentStore store(copies.mine.database());
        store.remove(key);
        if (!from.isEmpty())
            store.insert(appointment(from));
        copies.otherDoes(other);

        AppointmentChange change;
        if (!from.isEmpty())
            change.before = appointment(from);
        if (!to.isEmpty())
            change.after = appointment(to);
        QList<StoredRow> questions;
        const bool applied = AppointmentConflicts(copies.mine.database()).apply(change, [&](StoredRow found) {
            questions.append(found);
            return answer;
        });

        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(questions.first(), *asked);
        // apply returns true exactly when the stored row ends up as `to`. For example, "leave
        // theirs" stores "theirs", not "as read", so it returns false; an undone create leaves no
        // row, and `to` is empty too, so it returns true.
        QCOMPARE(applied, stored == to);
        const std::optional<Appointment> row = copies.stored();
        QCOMPARE(row ? row->heading : QString(), stored);
        QCOMPARE(rowCount(copies.mine.database()), stored.isEmpty() ? 0 : 1);
        if (row)
            QCOMPARE(compareStored(appointment(stored), row), StoredRow::AsRead);
    }

    // The list deletes the row as it read it: a kept row shows the stored version.
    // Undoing a delete brings back every column, also those only older tools write.
    void undoOfADeleteKeepsEveryColumn()
    {
        TwoCopies copies;
        QSqlQuery q(copies.mine.database());
        // Sets IMAGE and CAPTION directly, since appointment() never fills them; `shown` is read
        // back afterwards, so it carries both values.
        QVERIFY(q.exec(QStringLiteral("UPDATE Schedules SET IMAGE = 'photo.bmp', CAPTION = 'room 2'")));
        const Appointment shown = *copies.stored();
        AppointmentConflicts conflicts(copies.mine.database());
        AppointmentChange change;
        conflicts.remove(
            shown, [](StoredRow) { return ConflictChoice::Mine; }, &change);
        QVERIFY(!copies.stored());
        // Applying the reversed change must bring back both columns as well. compareStored ignores
        // them, so they are checked directly below.
        QVERIFY(conflicts.apply(change.reversed(), [](StoredRow) { return ConflictChoice::Mine; }));
        const std::optional<Appointment> back = copies.stored();
        QVERIFY(back);
        QCOMPARE(back->image, QStringLiteral("photo.bmp"));
        QCOMPARE(back->caption, QStringLiteral("room 2"));
        QCOMPARE(compareStored(shown, back), StoredRow::AsRead);
    }

    void listKeepsAChangedRowWithItsStoredValues()
    {
        TwoCopies copies;
        // The range 0..5 includes resource 1, so the list holds the one row.
        AppointmentListModel model(copies.mine.database(), RegionalSettings::danish());
        model.reopen(0, 5);
        QCOMPARE(model.rowCount(), 1);
        copies.otherDoes(Other::Changes);
        AppointmentConflicts conflicts(copies.mine.database());
        // With Theirs the changed row is kept. `remove` returns the stored "theirs" version, and
        // showRemoval keeps the row and shows that version.
        model.showRemoval(
            0, conflicts.remove(model.appointmentAt(0), [](StoredRow) { return ConflictChoice::Theirs; }));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.appointmentAt(0).heading, QStringLiteral("theirs"));
        QVERIFY(copies.stored());

        copies.otherDoes(Other::Deletes);
        // The row is already gone, so no question is asked, `remove` returns nullopt, and
        // showRemoval drops the row.
        model.showRemoval(0, conflicts.remove(model.appointmentAt(0), [](StoredRow) -> ConflictChoice {
            [] { QFAIL("asked"); }();
            return ConflictChoice::Mine;
        }));
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppointmentConflict)
#include "tst_appointmentconflict.moc"
