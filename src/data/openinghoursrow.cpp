/*
 * Reads and writes the fourteen opening-hour texts of the Settings table's first row, the row
 * firstRowOrder picks. Both writes go through writeColumns, which updates the chosen columns of
 * that row inside a transaction that is retried when lost, and inserts a full row when the update
 * matched none.
 */
#include "openinghoursrow.h"

#include "schema.h"
#include "sqlerror.h"
#include "sqltext.h"
#include "transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Must match the count of columnNames; readTimes and the writes index columns 0 to 13 by it.
constexpr int columnCount = 14;
}

OpeningHoursRow::OpeningHoursRow(QSqlDatabase db)
    : m_db(db)
{ }

QStringList OpeningHoursRow::columnNames()
{
    return { QStringLiteral("MandagFra"), QStringLiteral("MandagTil"), QStringLiteral("TirsdagFra"),
        QStringLiteral("TirsdagTil"), QStringLiteral("OnsdagFra"), QStringLiteral("OnsdagTil"),
        QStringLiteral("TorsdagFra"), QStringLiteral("TorsdagTil"), QStringLiteral("FredagFra"),
        QStringLiteral("FredagTil"), QStringLiteral("LordagFra"), QStringLiteral("LordagTil"),
        QStringLiteral("SondagFra"), QStringLiteral("SondagTil") };
}

QStringList OpeningHoursRow::readTimes() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execOrThrow(q,
        QStringLiteral("SELECT %1 FROM Settings ORDER BY %2 LIMIT 1")
            .arg(columnNames().join(QStringLiteral(", ")), firstRowOrder(m_db, QStringLiteral("Settings"))));
    QStringList texts;
    const bool found = q.next();
    // An empty table still gives fourteen empty texts, so callers may index every day.
    for (int i = 0; i < columnCount; ++i)
        texts.append(found ? q.value(i).toString() : QStringLiteral(""));
    return texts;
}

void OpeningHoursRow::writeTimes(const QStringList &texts)
{
    QList<int> all;
    for (int i = 0; i < columnCount; ++i)
        all.append(i);
    writeColumns(texts, all);
}

void OpeningHoursRow::writeChangedTimes(const QStringList &before, const QStringList &after)
{
    QList<int> changed;
    for (int i = 0; i < columnCount; ++i) {
        // value() makes a missing entry an empty text, so a shorter list compares as if padded
        // with empty texts.
        if (before.value(i) != after.value(i))
            changed.append(i);
    }
    if (!changed.isEmpty())
        writeColumns(after, changed);
}

void OpeningHoursRow::writeColumns(const QStringList &texts, const QList<int> &columns)
{
    const QStringList names = columnNames();
    // Texts past the end of the list are bound as empty, so fewer than fourteen texts still fill
    // every placeholder.
    const auto value = [&texts](int i) { return toSqlText(i < texts.size() ? texts.at(i) : QString()); };
    QStringList assignments;
    for (const int i : columns)
        assignments.append(names.at(i) + QStringLiteral(" = ?"));

    // The first row only: the one readTimes reads. Other rows, should a tool have added any, stay
    // as they are.
    const QString order = firstRowOrder(m_db, QStringLiteral("Settings"));
    retryLostTransaction([&] {
        Transaction transaction(m_db);
        QSqlQuery q(m_db);
        prepareStatement(q,
            QStringLiteral("UPDATE Settings SET %1 WHERE %2 = (SELECT %2 FROM Settings ORDER BY %2 LIMIT 1)")
                .arg(assignments.join(QStringLiteral(", ")), order));
        // Bound in the order of `columns`, the same order the assignments were built in, so each
        // value meets its own column.
        for (const int i : columns)
            q.addBindValue(value(i));
        execOrThrow(q);
        // No row matched, so the table has none: the insert writes all fourteen texts, not only
        // the chosen columns.
        if (q.numRowsAffected() == 0) {
            prepareStatement(q,
                QStringLiteral("INSERT INTO Settings (%1) VALUES (%2)")
                    .arg(names.join(QStringLiteral(", ")),
                        QStringList(columnCount, QStringLiteral("?")).join(QStringLiteral(", "))));
            for (int i = 0; i < columnCount; ++i)
                q.addBindValue(value(i));
            execOrThrow(q);
        }
        transaction.commit();
    });
}
