#include "admin/resourcechanges.h"
#include "data/changelogreader.h"
#include "data/connection.h"
#include "data/seriestables.h"
#include "testsupport/renumbering.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

const QStringList allResources { "0:System", "1:R1", "2:R2", "3:R3", "4:R4" };
const QStringList allAppointments { "0:a0", "1:a1", "2:a2", "3:a3", "4:a4", "0:b0", "1:b1", "2:b2", "3:b3",
    "4:b4" };

int rowId(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM Res WHERE Navn = ?"));
    q.addBindValue(name);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

// The records of the last change, the resource's own first.
QList<ChangeRecord> lastChange(QSqlDatabase db)
{
    return ChangeLogReader::change(db, ChangeLogReader::all(db).last().changeId);
}

} // namespace

class TestResourceRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // A deleted resource comes back at its number, under its row id, with its appointments,
    // and the resources after it are numbered as before, whichever record of the deletion the
    // user chose.
    void aResourceDeletionIsUndone_data() { addRenumberingRows(); }

    void aResourceDeletionIsUndone()
    {
        QFETCH(int, n);
        QFETCH(QStringList, resourcesAfter);
        QFETCH(QStringList, appointmentsAfter);
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        fiveResources(db);
        ResourceChanges changes(db);
        const QString name = QStringLiteral("R%1").arg(n);
        const int id = rowId(db, name);
        QCOMPARE(changes.removeRow(id), n);
        QCOMPARE(resources(db), resourcesAfter);
        QCOMPARE(appointments(db), appointmentsAfter);

        const QList<ChangeRecord> deletion = lastChange(db);
        QSignalSpy announced(&changes, &ResourceChanges::changed);
        QCOMPARE(changes.restoreDeleted(deletion.last()), n);
        QCOMPARE(resources(db), allResources);
        QCOMPARE(appointments(db), allAppointments);
        QCOMPARE(rowId(db, name), id);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().value<ResourceChange>().kind, ResourceChange::Kind::Restored);
        for (const ChangeRecord &r : lastChange(db))
            QCOMPARE(r.command, QStringLiteral("resource-restore"));

        // Once back, it is not brought back twice.
        QCOMPARE(changes.restoreDeleted(deletion.first()), std::nullopt);
        QCOMPARE(resources(db), allResources);
    }

    // Resources made or deleted since: the resource goes back at its old number among those
    // there now, and an appointment of it that is there again stays as it is.
    void aResourceComesBackAmongTheResourcesOfNow()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        fiveResources(db);
        ResourceChanges changes(db);
        QCOMPARE(changes.removeRow(rowId(db, QStringLiteral("R2"))), 2);
        const ChangeRecord deletion = lastChange(db).first();
        QCOMPARE(changes.create(QStringLiteral("R5")), 4);
        QCOMPARE(changes.removeRow(rowId(db, QStringLiteral("R4"))), 3);
        exec(db,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, SUBJECT, MEK) VALUES ('{a2}', 'a2 again', 0)"));

        QCOMPARE(changes.restoreDeleted(deletion), 2);
        QCOMPARE(resources(db), QStringList({ "0:System", "1:R1", "2:R2", "3:R3", "4:R5" }));
        QCOMPARE(appointments(db),
            QStringList({ "0:a0", "1:a1", "0:a2 again", "3:a3", "0:b0", "1:b1", "2:b2", "3:b3" }));
    }

    // A later resource's repeating booking moved down with it and moves up again with it, or
    // the next extension would book on the resource brought back.
    void laterResourcesRepeatingBookingsMoveBack()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        fiveResources(db);
        ensureSeriesTables(db);
        QVERIFY(hasSeriesTables(db));
        exec(db,
            QStringLiteral("INSERT INTO ScheduleSeries (SERIESKEY, RRULE, DTSTART, LENGTH, MEK) VALUES "
                           "('{s1}', 'FREQ=WEEKLY', '2024-01-15 08:00:00', 60, 1), "
                           "('{s3}', 'FREQ=WEEKLY', '2024-01-15 08:00:00', 60, 3)"));
        const auto seriesResources = [&] {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT MEK FROM ScheduleSeries ORDER BY SERIESKEY"));
            QList<int> numbers;
            while (q.next())
                numbers << q.value(0).toInt();
            return numbers;
        };
        ResourceChanges changes(db);
        QCOMPARE(changes.removeRow(rowId(db, QStringLiteral("R2"))), 2);
        QCOMPARE(seriesResources(), QList<int>({ 1, 2 }));

        QCOMPARE(changes.restoreDeleted(lastChange(db).first()), 2);
        QCOMPARE(seriesResources(), QList<int>({ 1, 3 }));
    }

    void onlyAResourceDeletionIsUndoneThisWay()
    {
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        ResourceChanges changes(db);
        changes.create(QStringLiteral("Lift"));
        QCOMPARE(changes.restoreDeleted(lastChange(db).first()), std::nullopt);
        QCOMPARE(resources(db), QStringList({ "0:System", "1:Lift" }));
    }
};

QTEST_GUILESS_MAIN(TestResourceRestore)
#include "tst_resourcerestore.moc"
