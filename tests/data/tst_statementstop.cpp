#include "data/connection.h"
#include "data/sqlerror.h"
#include "data/statementstop.h"
#include "platform/errors.h"
#include "testsupport/testdatabase.h"

#include <QAtomicInteger>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <optional>

namespace {

// Runs one long statement in a thread of its own, over a copy of another thread's connection,
// as the appointment search does.
class Reader : public QThread
{
public:
    Reader(const QString &source, const QString &statement)
        : m_source(source)
        , m_statement(statement)
    { }

    QSemaphore opened;
    QAtomicInteger<bool> stopWanted = false;
    std::function<void()> cancel; // set before `opened` is released
    std::optional<QString> error; // read after the thread ended

protected:
    void run() override
    {
        Connection connection;
        connection.openCopyOf(m_source);
        std::function<bool()> stop = [this] { return stopWanted.loadRelaxed(); };
        StatementStop::stopSqliteWhen(connection.database(), &stop);
        cancel = StatementStop::postgresCanceller(connection.database());
        opened.release();
        QSqlQuery q(connection.database());
        try {
            if (!q.prepare(m_statement))
                throw MirvoError(sqlErrorText(q));
            execOrThrow(q);
            while (q.next()) { }
        } catch (const MirvoError &e) {
            error = e.message();
        }
        StatementStop::stopSqliteWhen(connection.database(), nullptr);
    }

private:
    QString m_source;
    QString m_statement;
};

} // namespace

class TestStatementStop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    // A long read that is no longer wanted stops with the engine's text, and is not run again.
    void aReadNoLongerWantedStops()
    {
        TestDatabase file;
        Connection connection;
        file.open(connection);
        const bool pg = file.isPostgres();
        // Seconds of work: PostgreSQL sleeps, SQLite counts a few hundred million rows.
        Reader reader(connection.connectionName(),
            pg ? QStringLiteral("SELECT pg_sleep(5)")
               : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                "300000000) SELECT count(*) FROM n"));
        reader.start();
        reader.opened.acquire();
        QCOMPARE(bool(reader.cancel), pg);
        if (pg) {
            // The server takes a cancel request for the statement running when it arrives.
            QVERIFY(QTest::qWaitFor([&] {
                QSqlQuery q(connection.database());
                return q.exec(
                           QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND state = 'active' AND query LIKE 'EXECUTE%'"))
                    && q.next();
            }));
            reader.cancel();
        } else {
            reader.stopWanted = true;
        }
        QVERIFY(reader.wait(60000));
        QVERIFY(reader.error);
        const QString expected
            = pg ? QStringLiteral("canceling statement due to user request") : QStringLiteral("interrupted");
        QVERIFY2(reader.error->contains(expected), qPrintable(*reader.error));
    }
};

QTEST_GUILESS_MAIN(TestStatementStop)
#include "tst_statementstop.moc"
