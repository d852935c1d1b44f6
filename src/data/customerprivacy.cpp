#include "customerprivacy.h"

#include "customerstore.h"
#include "customertexts.h"
#include "engine.h"
#include "servicestore.h"
#include "sqlerror.h"
#include "transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

QHash<int, QString> resourceNames(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT MekKey, Navn FROM Res"));
    QHash<int, QString> names;
    while (q.next()) {
        if (!names.contains(q.value(0).toInt()))
            names.insert(q.value(0).toInt(), q.value(1).toString());
    }
    throwIfRowsFailed(q);
    return names;
}

QHash<int, QString> serviceNames(QSqlDatabase db)
{
    QHash<int, QString> names;
    for (const Service &s : ServiceStore(db).all())
        names.insert(s.id, s.name);
    return names;
}

QString plainTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

void execText(QSqlQuery &q, const QString &statement, const QVariantList &values)
{
    prepareStatement(q, statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    execOrThrow(q);
}

// An FTS5 table rewritten in one piece: the entries of deleted and changed rows, which it
// otherwise keeps until its segments merge, are gone.
void optimizeIndex(QSqlDatabase db, const QString &table)
{
    if (!db.tables().contains(table, Qt::CaseInsensitive))
        return;
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(table));
}

} // namespace

std::optional<CustomerData> readCustomerData(QSqlDatabase db, int id)
{
    CustomerStore store(db);
    const std::optional<Customer> record = store.find(id);
    if (!record)
        return std::nullopt;
    return CustomerData { *record, store.bookings(id) };
}

QString customerDataText(QSqlDatabase db, const CustomerData &data, const std::function<QString(int)> &texts)
{
    const QHash<int, QString> resources = resourceNames(db);
    const QHash<int, QString> services = serviceNames(db);
    QStringList lines;
    lines << texts(CustomerText::Customer) << QString();
    const auto field
        = [&](int label, const QString &value) { lines << texts(label) + QStringLiteral(": ") + value; };
    field(CustomerText::Name, data.record.name);
    field(CustomerText::Phone, data.record.phone);
    field(CustomerText::Email, data.record.email);
    field(CustomerText::Note, QString());
    for (const QString &line : data.record.note.split(QLatin1Char('\n')))
        lines << QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r'));
    lines << QString() << texts(CustomerText::Bookings) << QString();
    for (const Appointment &a : data.bookings) {
        const BookingDetails details = a.details.value_or(BookingDetails());
        QStringList parts { a.start.date().toString(Qt::ISODate) + QLatin1Char(' ') + plainTime(a.start)
                + QLatin1Char('-') + plainTime(a.end),
            resources.value(a.resource), texts(CustomerText::Booked + int(details.status)) };
        if (details.service)
            parts << services.value(*details.service);
        parts << a.heading;
        lines << parts.join(QStringLiteral(" | "));
        for (const QString &line : a.notes.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

CustomerErasure eraseCustomer(QSqlDatabase db, int id)
{
    const bool sqlite = !isPostgres(db);
    if (sqlite) {
        // From here on this connection overwrites what it deletes, freed pages included.
        QSqlQuery q(db);
        execOrThrow(q, QStringLiteral("PRAGMA secure_delete = ON"));
    }
    const CustomerErasure erased = retryLostTransaction([&] {
        Transaction transaction(db);
        CustomerErasure result;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        execText(q, QStringLiteral("SELECT COUNT(*) FROM Customers WHERE id = ?"), { id });
        result.found = q.next() && q.value(0).toInt() > 0;
        q.finish();
        if (!result.found)
            return result;
        execText(q, QStringLiteral("SELECT COUNT(*) FROM BookingDetails WHERE CUSTOMER = ?"), { id });
        result.bookings = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        // The heading becomes the kind's name, or empty; the text goes.
        execText(q,
            QStringLiteral(
                "UPDATE Schedules SET NOTES = '', SUBJECT = COALESCE((SELECT s.NAME FROM Services s "
                "JOIN BookingDetails d ON d.SERVICE = s.id WHERE d.KEYFIELD = Schedules.KEYFIELD), '') "
                "WHERE KEYFIELD IN (SELECT KEYFIELD FROM BookingDetails WHERE CUSTOMER = ?)"),
            { id });
        q.finish();
        CustomerStore(db).remove(id);
        if (sqlite) {
            optimizeIndex(db, QStringLiteral("CustomerSearch"));
            optimizeIndex(db, QStringLiteral("ScheduleSearch"));
        }
        transaction.commit();
        return result;
    });
    if (sqlite && erased.found) {
        // Rewrites the file without its free pages; another copy reading it at this moment makes
        // it fail, and secure_delete has zeroed those pages already.
        QSqlQuery q(db);
        q.exec(QStringLiteral("VACUUM"));
    }
    return erased;
}
