#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "data/changelogreader.h"
#include "data/connection.h"
#include "platform/wallclock.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QSqlQuery>
#include <QTest>

namespace {

Appointment appointment(const QString &subject)
{
    Appointment a;
    a.start = wallClock(QDate(2024, 1, 15), QTime(8, 0));
    a.end = wallClock(QDate(2024, 1, 15), QTime(9, 0));
    a.heading = subject;
    a.colour = 15780518;
    a.resource = 1;
    return a;
}

// Which record of the appointment's history is brought back.
enum class Chosen
{
    Creation, // "v1" created
    Edit, // "v1" edited to "v2"
    Deletion, // "v2" deleted
};

// What another workstation does after the chosen change.
enum class Other
{
    Nothing,
    Changes, // to "theirs"
    Deletes,
};

// The program's service on its connection and another workstation's: an appointment created as
// "v1", edited to "v2" and, when the case says so, deleted, all through the service; every
// question the restore asks is noted and answered with `answer`.
struct Desk
{
    TestDatabase db;
    Connection mine;
    Connection other;
    std::unique_ptr<AppointmentChanges> changes;
    QString key;
    QList<ChangeRecord> history; // creation, edit and (when deleted) deletion
    QList<StoredRow> questions;
    ConflictChoice answer = ConflictChoice::Mine;
    const ConflictQuestion ask = [this](StoredRow found) {
        questions.append(found);
        return answer;
    };

    explicit Desk(bool deleted)
    {
        db.open(mine);
        db.open(other);
        changes = std::make_unique<AppointmentChanges>(mine.database());
        key = changes->create(appointment(QStringLiteral("v1")));
        Appointment v1 = appointment(QStringLiteral("v1"));
        v1.key = key;
        changes->edit(v1, appointment(QStringLiteral("v2")), ask);
        if (deleted) {
            Appointment v2 = appointment(QStringLiteral("v2"));
            v2.key = key;
            changes->remove(v2, ask);
        }
        ChangeLogFilter mineOnly;
        mineOnly.rowKey = key;
        history = ChangeLogReader(other.database(), mineOnly).read(std::nullopt, 10).records;
        std::reverse(history.begin(), history.end());
    }

    void otherDoes(Other what)
    {
        if (what == Other::Changes)
            exec(other.database(), QStringLiteral("UPDATE Schedules SET SUBJECT = 'theirs'"));
        else if (what == Other::Deletes)
            exec(other.database(), QStringLiteral("DELETE FROM Schedules"));
    }

    // The subject stored under the key, or "-".
    QString stored() const
    {
        QSqlQuery q(other.database());
        q.prepare(QStringLiteral("SELECT SUBJECT FROM Schedules WHERE KEYFIELD = ?"));
        q.addBindValue(key);
        q.exec();
        return q.next() ? q.value(0).toString() : QStringLiteral("-");
    }

    QString lastCommand() const { return ChangeLogReader::all(other.database()).last().command; }
};

} // namespace

Q_DECLARE_METATYPE(Chosen)
Q_DECLARE_METATYPE(Other)
Q_DECLARE_METATYPE(ConflictChoice)

class TestAppointmentRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // A version from the record comes back over the row as the chosen change left it, and
    // undo takes it away again; where the row changed since, the user is asked first.
    void aVersionFromTheRecordComesBack_data()
    {
        QTest::addColumn<Chosen>("chosen");
        QTest::addColumn<Other>("other");
        QTest::addColumn<ConflictChoice>("answer");
        QTest::addColumn<QList<StoredRow>>("asked");
        QTest::addColumn<QString>("restored");
        QTest::addColumn<QString>("undone");
        const QList<StoredRow> none;
        const auto mine = ConflictChoice::Mine;
        const auto theirs = ConflictChoice::Theirs;
        QTest::newRow("a deleted appointment, under its own key")
            << Chosen::Deletion << Other::Nothing << mine << none << "v2"
            << "-";
        QTest::newRow("the version before an edit") << Chosen::Edit << Other::Nothing << mine << none << "v1"
                                                    << "v2";
        QTest::newRow("before an edit, changed since: put back when the user says so")
            << Chosen::Edit << Other::Changes << mine << QList<StoredRow> { StoredRow::Changed } << "v1"
            << "theirs";
        QTest::newRow("before an edit, changed since: the present version kept")
            << Chosen::Edit << Other::Changes << theirs << QList<StoredRow> { StoredRow::Changed } << "theirs"
            << "theirs";
        QTest::newRow("before an edit, deleted since: made again when the user says so")
            << Chosen::Edit << Other::Deletes << mine << QList<StoredRow> { StoredRow::Deleted } << "v1"
            << "-";
        QTest::newRow("the version a creation made, edited since")
            << Chosen::Creation << Other::Nothing << mine << QList<StoredRow> { StoredRow::Changed } << "v1"
            << "v2";
    }

    void aVersionFromTheRecordComesBack()
    {
        QFETCH(Chosen, chosen);
        QFETCH(Other, other);
        QFETCH(ConflictChoice, answer);
        QFETCH(QList<StoredRow>, asked);
        QFETCH(QString, restored);
        QFETCH(QString, undone);
        Desk desk(chosen == Chosen::Deletion);
        QCOMPARE(desk.history.size(), chosen == Chosen::Deletion ? 3 : 2);
        desk.otherDoes(other);
        desk.answer = answer;
        const int steps = desk.changes->history().count();

        const bool back = desk.changes->restore(desk.history.at(int(chosen)), desk.ask);
        QCOMPARE(desk.questions, asked);
        QCOMPARE(desk.stored(), restored);
        QCOMPARE(back, restored != QLatin1String("theirs"));
        if (!back) {
            QCOMPARE(desk.changes->history().count(), steps);
            return;
        }
        // Recorded as what it was, and one step to undo.
        QCOMPARE(desk.lastCommand(), QStringLiteral("restore"));
        QCOMPARE(desk.changes->history().count(), steps + 1);
        QVERIFY(desk.changes->undo(desk.ask));
        QCOMPARE(desk.stored(), undone);
        QCOMPARE(desk.lastCommand(), QStringLiteral("undo"));
    }

    void aRestoreIsAnnouncedOnce()
    {
        Desk desk(true);
        QStringList announced;
        QObject::connect(desk.changes.get(), &AppointmentChanges::changed, [&](const AppointmentChange &c) {
            announced.append(QStringLiteral("%1 > %2").arg(c.before ? c.before->heading : QStringLiteral("-"),
                c.after ? c.after->heading : QStringLiteral("-")));
        });
        QVERIFY(desk.changes->restore(desk.history.last(), desk.ask));
        QCOMPARE(announced, QStringList({ "- > v2" }));
    }
};

QTEST_GUILESS_MAIN(TestAppointmentRestore)
#include "tst_appointmentrestore.moc"
