/*
 * Reads and writes the BookingDetails rows that carry a booking's customer, service and status,
 * keyed by the appointment's key. Reads for many keys go through forKeys, which splits the keys
 * into statements of at most 500 marks and hands each row to a callback. A plain booking is kept
 * as no row at all: write deletes the row for plain details and otherwise upserts through
 * writeNew, which passes plain rows over.
 */
#include "bookingdetailsstore.h"

#include "rowbatches.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace {

QVariant optionalId(const std::optional<int> &id)
{
    // An absent id is bound as a typed null Int, so the column gets NULL rather than 0.
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::Int));
}

std::optional<int> idFrom(const QVariant &value)
{
    // NULL reads as no id; any other value reads as its integer.
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

} // namespace

BookingDetails bookingDetailsFrom(const QSqlQuery &q, int first)
{
    // With no row joined, the status column is NULL, toInt gives 0, and the booking reads as
    // Booked.
    return { idFrom(q.value(first)), idFrom(q.value(first + 1)),
        bookingStatusFromNumber(q.value(first + 2).toInt()) };
}

BookingDetailsStore::BookingDetailsStore(QSqlDatabase db)
    : m_db(db)
{ }

BookingDetails BookingDetailsStore::find(const QString &key) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(
        q, QStringLiteral("SELECT CUSTOMER, SERVICE, STATUS FROM BookingDetails WHERE KEYFIELD = ?"));
    q.addBindValue(key);
    execOrThrow(q);
    // Only the first row is read; KEYFIELD is the conflict key of writeNew's upsert, so a key has
    // at most one row.
    return q.next() ? bookingDetailsFrom(q, 0) : BookingDetails();
}

namespace {

// Runs `statement`, whose %1 stands for a list of marks, over `keys` a part at a time and hands
// every row to `take`.
void forKeys(QSqlDatabase db, const QString &statement, const QStringList &keys,
    const std::function<void(const QSqlQuery &)> &take)
{
    // 500 bound values stay far below either engine's limit.
    constexpr int perStatement = 500;
    // E.g. 1,200 keys make three statements of 500, 500 and 200 marks; an empty list runs none and
    // leaves the result empty.
    for (int from = 0; from < keys.size(); from += perStatement) {
        const QStringList part = keys.mid(from, perStatement);
        QStringList marks;
        marks.fill(QStringLiteral("?"), part.size());
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // %1 becomes "?, ?, ?" for three keys; the keys are always bound, never pasted into the
        // statement text.
        prepareStatement(q, statement.arg(marks.join(QStringLiteral(", "))));
        for (const QString &key : part)
            q.addBindValue(key);
        execOrThrow(q);
        while (q.next())
            take(q);
        throwIfRowsFailed(q);
    }
}

} // namespace

QString withoutCancelled()
{
    // The status is left for the caller to bind, so this text joins any query's WHERE clause as
    // one condition with one mark.
    return QStringLiteral("KEYFIELD NOT IN (SELECT KEYFIELD FROM BookingDetails WHERE STATUS = ?)");
}

QHash<QString, BookingDetails> BookingDetailsStore::findAll(const QStringList &keys) const
{
    QHash<QString, BookingDetails> found;
    forKeys(m_db,
        QStringLiteral(
            "SELECT KEYFIELD, CUSTOMER, SERVICE, STATUS FROM BookingDetails WHERE KEYFIELD IN (%1)"),
        keys, [&](const QSqlQuery &q) { found.insert(q.value(0).toString(), bookingDetailsFrom(q, 1)); });
    return found;
}

QHash<QString, Customer> BookingDetailsStore::customersOf(const QStringList &keys) const
{
    QHash<QString, Customer> found;
    forKeys(m_db,
        QStringLiteral("SELECT d.KEYFIELD, c.id, c.NAME, c.PHONE, c.EMAIL, c.NOTE FROM BookingDetails d "
                       "JOIN Customers c ON c.id = d.CUSTOMER WHERE d.KEYFIELD IN (%1)"),
        keys, [&](const QSqlQuery &q) {
            // Only bookings with a customer appear: the inner join drops rows whose CUSTOMER is
            // NULL or matches no Customers row.
            found.insert(q.value(0).toString(),
                { q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                    q.value(5).toString() });
        });
    return found;
}

void BookingDetailsStore::write(const QString &key, const BookingDetails &details)
{
    // Plain details delete the row, so a booking set back to plain leaves the table as if it never
    // had details.
    if (details.isPlain()) {
        QSqlQuery q(m_db);
        prepareStatement(q, QStringLiteral("DELETE FROM BookingDetails WHERE KEYFIELD = ?"));
        q.addBindValue(key);
        execOrThrow(q);
        return;
    }
    writeNew({ { key, details } });
}

void BookingDetailsStore::writeNew(const std::vector<std::pair<QString, BookingDetails>> &rows)
{
    std::vector<const std::pair<QString, BookingDetails> *> stored;
    for (const auto &row : rows) {
        // Pointers into rows avoid copying the pairs; rows must outlive the insert, which it does
        // within this call.
        if (!row.second.isPlain())
            stored.push_back(&row);
    }
    // 200 rows of 4 values stay far below either engine's limit of bound values; on a server
    // each statement is a round trip.
    insertInBatches(m_db,
        QStringLiteral("INSERT INTO BookingDetails (KEYFIELD, CUSTOMER, SERVICE, STATUS) VALUES %1 "
                       "ON CONFLICT (KEYFIELD) DO UPDATE SET CUSTOMER = excluded.CUSTOMER, "
                       "SERVICE = excluded.SERVICE, STATUS = excluded.STATUS"),
        QStringLiteral("(?, ?, ?, ?)"), stored.size(), 200, [&](QSqlQuery &q, std::size_t i) {
            // Binding order must match the "(?, ?, ?, ?)" group: key, customer, service, then the
            // status number. ON CONFLICT gives a key that already has a row the new values, which
            // is how write updates through this path.
            q.addBindValue(stored[i]->first);
            q.addBindValue(optionalId(stored[i]->second.customer));
            q.addBindValue(optionalId(stored[i]->second.service));
            q.addBindValue(int(stored[i]->second.status));
        });
}
