// The customer register's search as you type, at 100,000 customers on both engines: one
// keystroke's search (CustomerStore::search, first 50 by name) for terms that use the substring
// index and short terms that read the names in order.
#include "benchserver.h"
#include "data/connection.h"
#include "data/customerstore.h"
#include "data/customertables.h"
#include "data/schema.h"
#include "data/sqlerror.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int customerCount = 100000;

struct Term
{
    const char *text;
    const char *what;
};

// clang-format off
const Term terms[] = {
    { "a", "one letter, in most names" },
    { "zq", "two letters that start no name" },
    { "20", "two digits that start every phone number" },
    { "sen", "a common last name's end" },
    { "Ølgaard 4", "a name and the start of its number" },
    { "1850000", "a phone number's digits" },
    { "@nowhere", "an e-mail part no one has" },
};
// clang-format on
constexpr int termCount = int(sizeof terms / sizeof terms[0]);

// 100,000 customers made by the database itself: eight first and ten last names, a running
// number, an eight-digit phone and an e-mail.
QString fillStatement()
{
    const QStringList first = { "Anne", "Bo", "Kirsten", "Ole", "Mette", "Jens", "Åse", "Peter" };
    const QStringList last
        = { "Holm", "Jensen", "Ølgaard", "Nielsen", "Hansen", "Berg", "Madsen", "Poulsen", "Larsen", "Ærø" };
    // The name, or its case-folded key as the program writes it, from the running number i.
    const auto name = [&](bool folded) {
        QString firstCase = QStringLiteral("CASE i % 8");
        for (int k = 0; k < first.size(); ++k)
            firstCase += QStringLiteral(" WHEN %1 THEN '%2'")
                             .arg(k)
                             .arg(folded ? first[k].toCaseFolded() : first[k]);
        QString lastCase = QStringLiteral("CASE (i / 8) % 10");
        for (int k = 0; k < last.size(); ++k)
            lastCase
                += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(folded ? last[k].toCaseFolded() : last[k]);
        return QStringLiteral("(%1 END) || ' ' || (%2 END) || ' ' || CAST(i AS VARCHAR(10))")
            .arg(firstCase, lastCase);
    };
    return QStringLiteral("INSERT INTO Customers (NAME, PHONE, EMAIL, NOTE, NAMEKEY) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT %2, CAST(20000000 + i * 37 AS VARCHAR(10)), "
                          "'kunde' || CAST(i AS VARCHAR(10)) || '@example.dk', '', %3 FROM n")
        .arg(customerCount)
        .arg(name(false), name(true));
}

int customersIn(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Customers")) && q.next() ? q.value(0).toInt() : -1;
}

void fill(QSqlDatabase db)
{
    ensureCustomerTables(db);
    if (customersIn(db) == customerCount)
        return;
    Transaction transaction(db);
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("DELETE FROM Customers"));
    execOrThrow(q, fillStatement());
    transaction.commit();
    execOrThrow(q, QStringLiteral("ANALYZE"));
}

// The register's database, made once per engine and kept: an SQLite file in the temporary
// folder, or mirvo_bench_customers on the benchmark cluster. False, with the reason given to
// the benchmark, when there is no cluster.
bool open(benchmark::State &state, int engine, Connection &connection)
{
    if (engine == 0) {
        const QString path = QDir::temp().filePath(QStringLiteral("mirvo-bench-customers.Mdb"));
        if (QFile::exists(path))
            connection.openSqliteFile(path);
        else {
            connection.createSqliteFile(path);
            createDatabase(connection.database(), false, QDate(2026, 6, 10));
        }
    } else {
        const QString cluster = BenchServer::clusterConninfo();
        if (cluster.isEmpty()) {
            state.SkipWithError("MIRVO_BENCH_PG is not set");
            return false;
        }
        Connection probe;
        probe.connectServer(cluster);
        QSqlQuery q(probe.database());
        const bool made
            = q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'mirvo_bench_customers'"))
            && q.next();
        if (made)
            connection.openServer(cluster + QStringLiteral(" dbname=mirvo_bench_customers"));
        else
            connection.openServer(BenchServer::emptyDatabase(QStringLiteral("mirvo_bench_customers")));
    }
    fill(connection.database());
    return true;
}

void BM_CustomerSearch(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const Term &term = terms[state.range(1)];
    Connection connection;
    if (!open(state, engine, connection))
        return;
    CustomerStore store(connection.database());
    qsizetype found = 0;
    for (auto _ : state)
        found = store.search(QString::fromUtf8(term.text), 50).size();
    state.SetLabel(QStringLiteral("%1, \"%2\": %3")
                       .arg(engine == 0 ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                           QString::fromUtf8(term.text), QString::fromUtf8(term.what))
                       .toStdString());
    state.counters["found"] = double(found);
}

} // namespace

BENCHMARK(BM_CustomerSearch)
    ->ArgsProduct({ { 0, 1 }, benchmark::CreateDenseRange(0, termCount - 1, 1) })
    ->Unit(benchmark::kMillisecond);
