/*
 * Tests ResourceStore, which writes the Res register, and ResourceListModel, which reads it into a
 * snapshot. Each test opens its own TestDatabase through a Connection, seeds rows with exec or the
 * testsupport helpers, and acts through a ResourceStore. It then checks the tables through
 * resources() and appointments(), which list rows as number:name in number order. Deleting a
 * resource renumbers the higher resources and their appointments down by one, and the tests check
 * that a failed deletion leaves both tables unchanged. The trigger test branches on isPostgres
 * because PostgreSQL and SQLite need different SQL.
 */
#include "data/connection.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "platform/errors.h"
#include "testsupport/renumbering.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QSqlQuery>
#include <QTest>

// Lets a data column hold std::optional<int>, so a row can expect either a number or no deletion
// at all.
Q_DECLARE_METATYPE(std::optional<int>)

class TestResourceStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void boundsAndNumbering_data()
    {
        // Each row runs setup SQL, then expects the lowest and highest MekKey and the number the
        // next insert gets. An empty setup leaves only the System row a new database starts with.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("next");
        // With no rows at all, both bounds fall back to 0 and numbering starts at 1, the same as
        // with System alone.
        QTest::newRow("empty register: 0, 0, next 1") << "DELETE FROM Res" << 0 << 0 << 1;
        QTest::newRow("System only") << "" << 0 << 0 << 1;
        QTest::newRow("System and 1..3")
            << "INSERT INTO Res (MekKey, Navn) VALUES (1, 'a'), (2, 'b'), (3, 'c')" << 0 << 3 << 4;
        // The next number is the highest plus one, so the gap from 1 to 6 is never filled.
        QTest::newRow("gap keeps the highest")
            << "INSERT INTO Res (MekKey, Navn) VALUES (7, 'x')" << 0 << 7 << 8;
    }
    void boundsAndNumbering()
    {
        QFETCH(QString, setup);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, next);
        TestDatabase file;
        Connection c;
        file.open(c);
        if (!setup.isEmpty())
            exec(c.database(), setup);
        ResourceStore store(c.database());
        QCOMPARE(store.bounds().lowestResource, low);
        QCOMPARE(store.bounds().highestResource, high);
        QCOMPARE(store.highestResource(), high);
        QCOMPARE(store.nextResourceNumber(), next);
        // insertResource returns the number it assigned. That must equal nextResourceNumber, and
        // highestResource must then report it.
        QCOMPARE(store.insertResource(QStringLiteral("new")), next);
        QCOMPARE(store.highestResource(), next);
    }

    void systemResourceIsAddedAsNumberZero()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        exec(c.database(), QStringLiteral("DELETE FROM Res"));
        ResourceStore store(c.database());
        // After the table is emptied, the System row is added as number 0.
        store.insertSystemResource();
        QCOMPARE(resources(c.database()), QStringList { QStringLiteral("0:System") });
    }

    void renameChangesTheRowWithIdOneOnly()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        ResourceStore store(c.database());
        store.insertResource(QStringLiteral("Anne"));
        // The row with id 1 need not carry number 0.
        exec(c.database(), QStringLiteral("UPDATE Res SET MekKey = 5 WHERE id = 1"));
        store.renameSystemResource(QStringLiteral("Værksted"));
        // Anne got number 1 on a row other than id 1 and keeps her name; only the row with id 1,
        // now number 5, is renamed.
        QCOMPARE(resources(c.database()),
            (QStringList { QStringLiteral("1:Anne"), QStringLiteral("5:Værksted") }));
    }

    void namesAreStoredExactlyAsTyped_data()
    {
        // Each name contains quotes, statement separators, line breaks or non-Latin characters.
        // Any of these would change a statement built by pasting text into SQL, so reading them
        // back unchanged shows they went through intact.
        QTest::addColumn<QString>("name");
        QTest::newRow("single quote") << "Bo's lift";
        QTest::newRow("double quote") << R"(The "big" one)";
        QTest::newRow("semicolon and comment") << "x'; DELETE FROM Res; --";
        QTest::newRow("line break") << "two\r\nlines";
        QTest::newRow("non-Latin") << QStringLiteral("Søren · Ζωή · 李");
    }
    void namesAreStoredExactlyAsTyped()
    {
        QFETCH(QString, name);
        TestDatabase file;
        Connection c;
        file.open(c);
        ResourceStore store(c.database());
        store.renameSystemResource(name);
        store.insertResource(name);
        ResourceListModel query(c.database());
        query.reopen();
        // Two rows are expected: the renamed System row and the inserted one, both carrying the
        // same name.
        QCOMPARE(query.count(), 2);
        QCOMPARE(query.nameAt(0), name);
        QCOMPARE(query.nameAt(1), name);
    }

    void deletingRenumbersResourcesAndAppointments_data()
    {
        // The columns n, resourcesAfter and appointmentsAfter come from addRenumberingRows. This
        // row adds a number that no resource has, 9, and expects both tables to be unchanged.
        addRenumberingRows();
        QTest::newRow("no such number: nothing changes")
            << 9 << QStringList { "0:System", "1:R1", "2:R2", "3:R3", "4:R4" }
            << QStringList { "0:a0", "1:a1", "2:a2", "3:a3", "4:a4", "0:b0", "1:b1", "2:b2", "3:b3", "4:b4" };
    }
    void deletingRenumbersResourcesAndAppointments()
    {
        QFETCH(int, n);
        QFETCH(QStringList, resourcesAfter);
        QFETCH(QStringList, appointmentsAfter);
        TestDatabase file;
        Connection c;
        file.open(c);
        // Seeds System and R1 to R4 as numbers 0 to 4, and the appointments a0 to a4 and b0 to b4
        // with matching numbers.
        fiveResources(c.database());
        ResourceStore(c.database()).deleteResource(n);
        QCOMPARE(resources(c.database()), resourcesAfter);
        QCOMPARE(appointments(c.database()), appointmentsAfter);
    }

    void aFailedDeletionChangesNothing()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        fiveResources(c.database());
        const QStringList resourcesBefore = resources(c.database());
        const QStringList appointmentsBefore = appointments(c.database());
        // Makes the third statement, the renumbering of the appointments, fail.
        if (file.isPostgres()) {
            exec(c.database(),
                QStringLiteral("CREATE FUNCTION refuse_renumbering() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'renumbering refused'; END $$"));
            exec(c.database(),
                QStringLiteral("CREATE TRIGGER refuseRenumbering BEFORE UPDATE ON Schedules "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_renumbering()"));
        } else {
            exec(c.database(),
                QStringLiteral("CREATE TEMP TRIGGER refuseRenumbering BEFORE UPDATE ON Schedules "
                               "BEGIN SELECT RAISE(ABORT, 'renumbering refused'); END"));
        }
        try {
            ResourceStore(c.database()).deleteResource(2);
            QFAIL("the deletion did not report the failure");
        } catch (const MirvoError &e) {
            // The failure has to reach the caller as a MirvoError whose message still carries the
            // database's text.
            QVERIFY2(e.message().contains(QLatin1String("renumbering refused")), qPrintable(e.message()));
        }
        // The resource table is unchanged too, so the resource deletion that ran before the
        // failing statement was undone with it.
        QCOMPARE(resources(c.database()), resourcesBefore);
        QCOMPARE(appointments(c.database()), appointmentsBefore);

        // The connection is usable again afterwards.
        exec(c.database(),
            file.isPostgres() ? QStringLiteral("DROP TRIGGER refuseRenumbering ON Schedules")
                              : QStringLiteral("DROP TRIGGER refuseRenumbering"));
        // After the trigger is dropped, the same deletion succeeds on the same connection and
        // leaves four resources.
        ResourceStore(c.database()).deleteResource(2);
        QCOMPARE(resources(c.database()).size(), 4);
    }

    // The register read the resources, then another copy changed the register before the user
    // pressed "&Slet" on R3: the deletion takes R3 or nothing, never the resource now numbered 3.
    void deletionByRowTakesThePickedResourceOrNothing_data()
    {
        // otherCopy names the resource that a second connection deletes between the read and the
        // user's deletion; an empty string means no interference.
        QTest::addColumn<QString>("otherCopy");
        QTest::addColumn<std::optional<int>>("deletedNumber");
        QTest::addColumn<QStringList>("resourcesAfter");
        QTest::addColumn<QStringList>("appointmentsAfter");
        // R3, number 3, is removed and R4 with its appointments a4 and b4 moves down to 3.
        QTest::newRow("unchanged") << QString() << std::optional(3)
                                   << QStringList { "0:System", "1:R1", "2:R2", "3:R4" }
                                   << QStringList { "0:a0", "1:a1", "2:a2", "3:a4", "0:b0", "1:b1", "2:b2",
                                          "3:b4" };
        // The other copy deleted R1 first, so R3 is number 2 when it goes, and the call returns 2.
        QTest::newRow("renumbered: R1 deleted, R3 is now 2")
            << "R1" << std::optional(2) << QStringList { "0:System", "1:R2", "2:R4" }
            << QStringList { "0:a0", "1:a2", "2:a4", "0:b0", "1:b2", "2:b4" };
        // The picked row's id no longer exists, so the call returns no number and the table stays
        // as the other copy left it.
        QTest::newRow("gone: R3 itself deleted, nothing more")
            << "R3" << std::optional<int>() << QStringList { "0:System", "1:R1", "2:R2", "3:R4" }
            << QStringList { "0:a0", "1:a1", "2:a2", "3:a4", "0:b0", "1:b1", "2:b2", "3:b4" };
    }
    void deletionByRowTakesThePickedResourceOrNothing()
    {
        QFETCH(QString, otherCopy);
        QFETCH(std::optional<int>, deletedNumber);
        QFETCH(QStringList, resourcesAfter);
        QFETCH(QStringList, appointmentsAfter);
        TestDatabase file;
        Connection c;
        file.open(c);
        fiveResources(c.database());
        ResourceListModel read(c.database());
        read.reopen();
        // The row is found by number while the snapshot is current, and its id is taken from the
        // same snapshot.
        const int picked = read.rowOfResourceNumber(3);
        QCOMPARE(read.nameAt(picked), QStringLiteral("R3"));

        if (!otherCopy.isEmpty()) {
            // A second Connection to the same database makes the other copy's deletion happen
            // outside this test's own connection.
            Connection other;
            file.open(other);
            ResourceListModel theirs(other.database());
            theirs.reopen();
            // Looks for the row by name with no bound, because the name is known to be in the
            // register.
            int row = 0;
            while (theirs.nameAt(row) != otherCopy)
                ++row;
            ResourceStore(other.database()).deleteResource(theirs.resourceNumberAt(row));
        }

        // Deletion goes by the row id read before the other copy changed anything, not by the
        // number 3, which could now belong to a different resource.
        QCOMPARE(ResourceStore(c.database()).deleteResourceRow(read.idAt(picked)), deletedNumber);
        QCOMPARE(resources(c.database()), resourcesAfter);
        QCOMPARE(appointments(c.database()), appointmentsAfter);
    }

    void theSystemResourceIsNeverDeletedByRow()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        fiveResources(c.database());
        ResourceListModel read(c.database());
        read.reopen();
        // The System row, number 0, is refused: the call returns no number and all five resources
        // remain.
        QCOMPARE(ResourceStore(c.database()).deleteResourceRow(read.idAt(read.rowOfResourceNumber(0))),
            std::nullopt);
        QCOMPARE(resources(c.database()).size(), 5);
    }

    void queryListsResourcesInNumberOrder()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        // Two is inserted before One, so the number order differs from the insertion order. System
        // already holds id 1, which gives One id 3.
        exec(c.database(), QStringLiteral("INSERT INTO Res (MekKey, Navn) VALUES (2, 'Two'), (1, 'One')"));
        ResourceListModel query(c.database());
        QCOMPARE(query.objectName(), QStringLiteral("qMek"));
        // The model reads nothing until reopen is called.
        QCOMPARE(query.count(), 0); // nothing is read before it is opened
        query.reopen();
        // Three rows, System, One and Two in MekKey order, with the columns Navn, MekKey and id.
        QCOMPARE(query.rowCount(), 3);
        QCOMPARE(query.columnCount(), 3);
        QCOMPARE(query.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Navn"));
        QCOMPARE(query.headerData(1, Qt::Horizontal).toString(), QStringLiteral("MekKey"));
        QCOMPARE(query.headerData(2, Qt::Horizontal).toString(), QStringLiteral("id"));
        QCOMPARE(query.data(query.index(1, 0)).toString(), QStringLiteral("One"));
        QCOMPARE(query.data(query.index(1, 1)).toInt(), 1);
        QCOMPARE(query.data(query.index(1, 2)).toInt(), 3); // ids follow insertion
        QCOMPARE(query.rowOfResourceNumber(2), 2);
        // A number no resource has gives -1.
        QCOMPARE(query.rowOfResourceNumber(3), -1);
        QCOMPARE(query.resourceNumberAt(2), 2);
        QCOMPARE(query.nameAt(0), QStringLiteral("System"));

        // Deleting number 1 renumbers Two down to 1, as the last check shows once the model is
        // reopened.
        ResourceStore(c.database()).deleteResource(1);
        QCOMPARE(query.count(), 3); // a snapshot until reopened
        query.reopen();
        QCOMPARE(query.count(), 2);
        QCOMPARE(query.nameAt(1), QStringLiteral("Two"));
        QCOMPARE(query.resourceNumberAt(1), 1);
    }

    void reopenFailureKeepsTheRows()
    {
        TestDatabase file;
        Connection c;
        file.open(c);
        ResourceListModel query(c.database());
        query.reopen();
        // Renaming the table makes the next read fail. reopen must throw and keep the rows from
        // the previous read instead of clearing them.
        exec(c.database(), QStringLiteral("ALTER TABLE Res RENAME TO Gone"));
        QVERIFY_THROWS_EXCEPTION(MirvoError, query.reopen());
        QCOMPARE(query.nameAt(0), QStringLiteral("System"));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the test class with
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestResourceStore)
#include "tst_resourcestore.moc"
