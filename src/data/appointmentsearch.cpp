#include "appointmentsearch.h"

#include "bookingdetailsstore.h"
#include "customerstore.h"
#include "engine.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "searchindex.h"
#include "searchpattern.h"
#include "sqlerror.h"
#include "sqlvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

// Bounds that every stored start lies within; a row without a start is never listed.
const QDate earliest(1, 1, 1);
const QDate latest(9999, 12, 31);

// As many customers as a search looks for the bookings of; a term that matches more is no name.
constexpr int customersMatched = 500;

QString marksFor(const QList<int> &ids, QVariantList &values)
{
    QStringList marks;
    for (const int id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    return marks.join(QStringLiteral(", "));
}

} // namespace

AppointmentSearch::AppointmentSearch(QSqlDatabase db, const AppointmentFilter &filter)
    : m_db(db)
    , m_filter(filter)
{
    if (m_filter.text.isEmpty())
        return;
    // PostgreSQL states the same condition with or without pg_trgm's indexes; only SQLite asks
    // its full-text table, which must be there.
    m_indexed = termLength(m_filter.text) >= indexedTermLength && (isPostgres(m_db) || hasSearchIndex(m_db));
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(isPostgres(m_db) ? QStringLiteral("SELECT MekKey FROM Res WHERE Navn ~ ?")
                               : QStringLiteral("SELECT MekKey FROM Res WHERE Navn GLOB ?"));
    q.addBindValue(isPostgres(m_db) ? regexPattern(m_filter.text) : globPattern(m_filter.text));
    execOrThrow(q);
    while (q.next())
        m_resources.append(q.value(0).toInt());
    if (m_filter.customers) {
        for (const Customer &c : CustomerStore(m_db).search(m_filter.text, customersMatched))
            m_customers.append(c.id);
    }
}

QList<Appointment> AppointmentSearch::page(const Appointment *after, int limit) const
{
    if (m_filter.text.isEmpty())
        return read(Plan::All, after, limit);
    QList<Appointment> rows = read(Plan::ScanFirst, after, limit);
    if (rows.size() == limit)
        return rows;
    return read(m_indexed ? Plan::Indexed : Plan::Scan, after, limit);
}

QList<Appointment> AppointmentSearch::read(Plan plan, const Appointment *after, int limit) const
{
    const bool pg = isPostgres(m_db);
    QVariantList values;
    QStringList window = { QStringLiteral("STARTTIME >= ?"), QStringLiteral("STARTTIME < ?") };
    values << toSqlDateTime(wallClock(m_filter.from.isValid() ? m_filter.from : earliest, QTime(0, 0)));
    values << toSqlDateTime(wallClock(m_filter.to.isValid() ? m_filter.to.addDays(1) : latest, QTime(0, 0)));
    if (after) {
        window << QStringLiteral("(STARTTIME, KEYFIELD) > (?, ?)");
        values << toSqlDateTime(after->start) << after->key;
    }
    if (!m_filter.cancelled) {
        window << withoutCancelled();
        values << int(BookingStatus::Cancelled);
    }
    // Ordered by the stored columns, named with their table: the bare names would order by the
    // select list's text copies of them, which no index holds.
    const auto order = [](const QString &table) {
        return QStringLiteral(" ORDER BY %1.STARTTIME, %1.KEYFIELD LIMIT ?").arg(table);
    };

    QStringList match;
    QVariantList matchValues;
    if (plan == Plan::Indexed && !pg) {
        match << QStringLiteral("rowid IN (SELECT rowid FROM ScheduleSearch WHERE ScheduleSearch MATCH ?)");
        matchValues << ftsPhrase(m_filter.text);
    } else if (plan != Plan::All) {
        const QString op = pg ? QStringLiteral(" ~ ?") : QStringLiteral(" GLOB ?");
        const QString pattern = pg ? regexPattern(m_filter.text) : globPattern(m_filter.text);
        match << QStringLiteral("SUBJECT") + op << QStringLiteral("NOTES") + op;
        matchValues << pattern << pattern;
    }
    if (plan != Plan::All && !m_resources.isEmpty())
        match << QStringLiteral("MEK IN (%1)").arg(marksFor(m_resources, matchValues));
    if (plan != Plan::All && !m_customers.isEmpty())
        match << QStringLiteral("KEYFIELD IN (SELECT KEYFIELD FROM BookingDetails WHERE CUSTOMER IN (%1))")
                     .arg(marksFor(m_customers, matchValues));

    QString statement;
    if (plan == Plan::ScanFirst) {
        // The first rows in date order, then those of them that match.
        statement
            = QStringLiteral("SELECT %1 FROM (SELECT * FROM Schedules WHERE %2 ORDER BY STARTTIME, KEYFIELD "
                             "LIMIT %3) w WHERE %4")
                  .arg(appointmentColumns(), window.join(QStringLiteral(" AND ")))
                  .arg(scanFirst)
                  .arg(match.join(QStringLiteral(" OR ")))
            + order(QStringLiteral("w"));
        values << matchValues;
    } else {
        if (!match.isEmpty())
            window.prepend(QLatin1Char('(') + match.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        statement = QStringLiteral("SELECT %1 FROM Schedules WHERE %2")
                        .arg(appointmentColumns(), window.join(QStringLiteral(" AND ")))
            + order(QStringLiteral("Schedules"));
        values = matchValues + values;
    }
    values << limit;

    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw MirvoError(sqlErrorText(q));
    for (const QVariant &v : values)
        q.addBindValue(v);
    execOrThrow(q);
    QList<Appointment> rows;
    while (q.next())
        rows.append(appointmentFromQuery(q));
    // A read that fails on the way (stopped, or its connection cut off) ends the rows early
    // without a word; only the error tells it from the last row.
    if (q.lastError().isValid())
        throw MirvoError(sqlErrorText(q));
    return rows;
}
