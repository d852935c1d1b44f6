/*
 * Checks that a forward-only SELECT run inside a Transaction returns every matching row, whether
 * it is sent as plain text, prepared with a bound value, or read while an UPDATE runs on the same
 * connection after each row. Four resources are added with keys 1 to 4, and the expected list also
 * holds key 0, so the test counts on the opened test database already having a resource row with
 * that key.
 */
#include "data/connection.h"
#include "data/resourcestore.h"
#include "data/sqlerror.h"
#include "data/transaction.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void aForwardOnlyReadInsideATransactionGetsEveryRow_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("writeBetweenRows");

        QTest::newRow("plain statement") << false << false;
        QTest::newRow("prepared statement") << true << false;
        QTest::newRow("a write between its rows") << true << true;
    }

    // Each statement inside a PostgreSQL transaction runs behind a savepoint released right
    // after it; a read set forward-only still gets every row, also when other statements run
    // while its rows are read.
    void aForwardOnlyReadInsideATransactionGetsEveryRow()
    {
        QFETCH(bool, prepared);
        QFETCH(bool, writeBetweenRows);
        TestDatabase database;
        Connection c;
        database.open(c);
        QSqlDatabase db = c.database();
        for (int n = 1; n <= 4; ++n)
            ResourceStore(db).insertResourceAs(n, QStringLiteral("R%1").arg(n));

        Transaction transaction(db);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString statement = QStringLiteral("SELECT MekKey FROM Res WHERE MekKey >= %1 ORDER BY MekKey");
        if (prepared) {
            // The %1 becomes a ? placeholder, filled by the bound 0 below; the plain case puts the
            // literal 0 into the text instead.
            QVERIFY(prepareStatement(q, statement.arg(QLatin1Char('?'))));
            q.addBindValue(0);
            execOrThrow(q);
        } else {
            execOrThrow(q, statement.arg(0));
        }
        QList<int> read;
        while (q.next()) {
            read << q.value(0).toInt();
            if (!writeBetweenRows)
                continue;
            QSqlQuery write(db);
            QVERIFY(prepareStatement(write, QStringLiteral("UPDATE Res SET Navn = ? WHERE MekKey = ?")));
            // The name records the read position: the first row read, key 0, becomes "Read 1" and
            // key 4 becomes "Read 5", as the final comparison expects.
            write.addBindValue(QStringLiteral("Read %1").arg(read.size()));
            write.addBindValue(read.last());
            execOrThrow(write);
        }
        // next() returns false both after the last row and on a failure, so the error is checked
        // to tell the two apart.
        QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
        // The commit comes only after the loop, so every read and every write between rows happens
        // inside the one transaction.
        transaction.commit();

        QCOMPARE(read, (QList<int> { 0, 1, 2, 3, 4 }));
        if (writeBetweenRows)
            QCOMPARE(
                resources(db), (QStringList { "0:Read 1", "1:Read 2", "2:Read 3", "3:Read 4", "4:Read 5" }));
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
