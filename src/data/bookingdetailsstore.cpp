#include "bookingdetailsstore.h"

#include "sqlerror.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QVariant optionalId(const std::optional<int> &id)
{
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::Int));
}

std::optional<int> idFrom(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

} // namespace

BookingDetails bookingDetailsFrom(const QSqlQuery &q, int first)
{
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
    return q.next() ? bookingDetailsFrom(q, 0) : BookingDetails();
}

QHash<QString, BookingDetails> BookingDetailsStore::findAll(const QStringList &keys) const
{
    QHash<QString, BookingDetails> found;
    // 500 bound values stay far below either engine's limit.
    constexpr int perStatement = 500;
    for (int from = 0; from < keys.size(); from += perStatement) {
        const QStringList part = keys.mid(from, perStatement);
        QStringList marks;
        marks.fill(QStringLiteral("?"), part.size());
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        prepareStatement(q,
            QStringLiteral(
                "SELECT KEYFIELD, CUSTOMER, SERVICE, STATUS FROM BookingDetails WHERE KEYFIELD IN (%1)")
                .arg(marks.join(QStringLiteral(", "))));
        for (const QString &key : part)
            q.addBindValue(key);
        execOrThrow(q);
        while (q.next())
            found.insert(q.value(0).toString(), bookingDetailsFrom(q, 1));
        throwIfRowsFailed(q);
    }
    return found;
}

void BookingDetailsStore::write(const QString &key, const BookingDetails &details)
{
    QSqlQuery q(m_db);
    if (details.isPlain()) {
        prepareStatement(q, QStringLiteral("DELETE FROM BookingDetails WHERE KEYFIELD = ?"));
        q.addBindValue(key);
        execOrThrow(q);
        return;
    }
    prepareStatement(q,
        QStringLiteral("INSERT INTO BookingDetails (KEYFIELD, CUSTOMER, SERVICE, STATUS) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (KEYFIELD) DO UPDATE SET CUSTOMER = excluded.CUSTOMER, "
                       "SERVICE = excluded.SERVICE, STATUS = excluded.STATUS"));
    q.addBindValue(key);
    q.addBindValue(optionalId(details.customer));
    q.addBindValue(optionalId(details.service));
    q.addBindValue(int(details.status));
    execOrThrow(q);
}
