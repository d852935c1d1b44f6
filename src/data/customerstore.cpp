#include "customerstore.h"

#include "bookingdetailsstore.h"
#include "boundstatement.h"
#include "customertables.h"
#include "engine.h"
#include "searchpattern.h"
#include "seriestables.h"
#include "sqlerror.h"
#include "sqltext.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// How many customers in name order a search reads before it asks the index.
constexpr int scanFirst = 2048;

const QString columns = QStringLiteral("id, NAME, PHONE, EMAIL, NOTE");

// A LIKE pattern that holds `term` anywhere, its wildcards and the escape character taken
// literally (backslash is PostgreSQL's escape character for LIKE).
QString likePattern(QString term)
{
    term.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    term.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    term.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + term + QLatin1Char('%');
}

Customer customerFrom(const QSqlQuery &q)
{
    return { q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
        q.value(4).toString() };
}

// The stored columns of a customer in the order the insert and the update name them.
QVariantList columnValues(const Customer &c)
{
    return { toSqlText(c.name), toSqlText(c.phone), toSqlText(c.email), toSqlText(c.note),
        toSqlText(c.name.toCaseFolded()) };
}

} // namespace

CustomerStore::CustomerStore(QSqlDatabase db)
    : m_db(db)
{ }

std::optional<Customer> CustomerStore::find(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execBound(q, QStringLiteral("SELECT %1 FROM Customers WHERE id = ?").arg(columns), { id });
    // One row by its key: read without asking the driver for the end of the rows, which
    // PostgreSQL's single-row reading inside a transaction reports as lost.
    return q.next() ? std::optional<Customer>(customerFrom(q)) : std::nullopt;
}

QList<Customer> CustomerStore::search(const QString &term, int limit) const
{
    const bool pg = isPostgres(m_db);
    const QString byCodePoint = codePointOrder(m_db);
    const QString order = QStringLiteral(" ORDER BY NAMEKEY%1, id LIMIT ?").arg(byCodePoint);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (term.isEmpty()) {
        prepareStatement(q, QStringLiteral("SELECT %1 FROM Customers").arg(columns) + order);
        q.addBindValue(limit);
        return readRows(q, customerFrom);
    }
    if (termLength(term) < indexedTermLength) {
        // One or two characters: the start of a phone number when they are digits, else of a
        // name, read in the order of the index that finds them.
        bool digits = true;
        for (const QChar c : term)
            digits = digits && c.isDigit();
        const QString column = digits ? QStringLiteral("PHONE") : QStringLiteral("NAMEKEY");
        const QString prefix = digits ? term : term.toCaseFolded();
        prepareStatement(q,
            QStringLiteral("SELECT %1 FROM Customers WHERE %2%3 >= ? AND %2%3 < ? ORDER BY %2%3, id LIMIT ?")
                .arg(columns, column, byCodePoint));
        q.addBindValue(prefix);
        q.addBindValue(prefix + QString::fromUcs4(U"\U0010FFFF", 1));
        q.addBindValue(limit);
        return readRows(q, customerFrom);
    }
    // PostgreSQL compares the case-folded name and the term with LIKE, which its trigram indexes
    // serve and which rechecks a row far faster than a regular expression of letter classes.
    const QString match = pg ? QStringLiteral("(NAMEKEY LIKE ? OR PHONE LIKE ? OR EMAIL ILIKE ?)")
                             : QStringLiteral("(NAME GLOB ? OR PHONE GLOB ? OR EMAIL GLOB ?)");
    const QString pattern = pg ? likePattern(term.toCaseFolded()) : globPattern(term);
    // A common term fills its page among the first names in order; the index would hand over
    // every match to be sorted.
    prepareStatement(q,
        QStringLiteral("SELECT %1 FROM (SELECT * FROM Customers ORDER BY NAMEKEY%2, id LIMIT %3) c WHERE %4")
                .arg(columns, byCodePoint)
                .arg(scanFirst)
                .arg(match)
            + order);
    for (int i = 0; i < 3; ++i)
        q.addBindValue(pattern);
    q.addBindValue(limit);
    const QList<Customer> first = readRows(q, customerFrom);
    if (first.size() == limit)
        return first;
    QSqlQuery indexed(m_db);
    indexed.setForwardOnly(true);
    if (!pg && hasCustomerSearchIndex(m_db)) {
        prepareStatement(indexed,
            QStringLiteral("SELECT %1 FROM Customers WHERE id IN "
                           "(SELECT rowid FROM CustomerSearch WHERE CustomerSearch MATCH ?)")
                    .arg(columns)
                + order);
        indexed.addBindValue(ftsPhrase(term));
    } else if (pg) {
        // A trigram index for each column, each asked on its own: for the three conditions in
        // one, the planner reckons a read of every row cheaper and takes it.
        QStringList parts;
        for (const QString &condition : { QStringLiteral("NAMEKEY LIKE ?"), QStringLiteral("PHONE LIKE ?"),
                 QStringLiteral("EMAIL ILIKE ?") })
            parts << QStringLiteral("SELECT %1, NAMEKEY FROM Customers WHERE %2").arg(columns, condition);
        prepareStatement(indexed,
            QStringLiteral("SELECT %1 FROM (%2) m").arg(columns, parts.join(QStringLiteral(" UNION ")))
                + order);
        for (int i = 0; i < 3; ++i)
            indexed.addBindValue(pattern);
    } else {
        prepareStatement(
            indexed, QStringLiteral("SELECT %1 FROM Customers WHERE %2").arg(columns, match) + order);
        for (int i = 0; i < 3; ++i)
            indexed.addBindValue(pattern);
    }
    indexed.addBindValue(limit);
    return readRows(indexed, customerFrom);
}

QList<Appointment> CustomerStore::bookings(int id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execBound(q,
        QStringLiteral(
            "SELECT %1, CUSTOMER, SERVICE, STATUS FROM Schedules JOIN (SELECT KEYFIELD AS DETAILKEY, "
            "CUSTOMER, SERVICE, STATUS FROM BookingDetails) d ON d.DETAILKEY = Schedules.KEYFIELD "
            "WHERE CUSTOMER = ? ORDER BY Schedules.STARTTIME, Schedules.KEYFIELD")
            .arg(appointmentColumns()),
        { id });
    QList<Appointment> found;
    while (q.next()) {
        Appointment a = appointmentFromQuery(q);
        a.details = bookingDetailsFrom(q, 9);
        found.append(a);
    }
    throwIfRowsFailed(q);
    return found;
}

int CustomerStore::insert(const Customer &c)
{
    QSqlQuery q(m_db);
    execBound(q,
        QStringLiteral(
            "INSERT INTO Customers (NAME, PHONE, EMAIL, NOTE, NAMEKEY) VALUES (?, ?, ?, ?, ?) RETURNING id"),
        columnValues(c));
    return insertedId(q, QStringLiteral("The new customer got no number"));
}

void CustomerStore::update(const Customer &c)
{
    QSqlQuery q(m_db);
    execBound(q,
        QStringLiteral(
            "UPDATE Customers SET NAME = ?, PHONE = ?, EMAIL = ?, NOTE = ?, NAMEKEY = ? WHERE id = ?"),
        columnValues(c) << c.id);
}

void CustomerStore::remove(int id)
{
    QSqlQuery q(m_db);
    execBound(q, QStringLiteral("UPDATE BookingDetails SET CUSTOMER = NULL WHERE CUSTOMER = ?"), { id });
    q.finish();
    // A repeating booking of theirs goes on without them, and so do its later occurrences.
    if (hasSeriesDetails(m_db)) {
        execBound(q, QStringLiteral("UPDATE ScheduleSeries SET CUSTOMER = NULL WHERE CUSTOMER = ?"), { id });
        q.finish();
    }
    execBound(q, QStringLiteral("DELETE FROM Customers WHERE id = ?"), { id });
}
