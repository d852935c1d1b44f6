#include "schedulerange.h"

#include "schema.h"
#include "sqlerror.h"
#include "sqlvalues.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// Resource numbers go in as an IN list of bound values: an equality on MEK lets each index
// range over its second column, where a range on MEK would not.
constexpr int maxResourcesPerStatement = 32;

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// The rows starting from one day before `from` up to `to`, through (MEK, STARTTIME); and the
// rows longer than a day that began earlier and end at `from` or later, through the partial
// index of those rows alone, which stays small however many rows the table holds.
QString rangeStatement(const QSqlDatabase &db, int resources)
{
    const QString in = placeholders(resources);
    return QStringLiteral("SELECT %1 FROM Schedules WHERE MEK IN (%2) AND STARTTIME >= ? AND STARTTIME < ? "
                          "UNION ALL "
                          "SELECT %1 FROM Schedules WHERE MEK IN (%2) AND %3 AND ENDTIME >= ? "
                          "AND STARTTIME < ? "
                          "ORDER BY MEK")
        .arg(appointmentColumns(), in, longRowsCondition(db));
}

void bindRange(QSqlQuery &q, int firstResource, int count, const QDateTime &from, const QDateTime &to)
{
    const QVariant lookBack = toSqlDateTime(from.addDays(-1));
    for (int i = 0; i < count; ++i)
        q.addBindValue(firstResource + i);
    q.addBindValue(lookBack);
    q.addBindValue(toSqlDateTime(to));
    for (int i = 0; i < count; ++i)
        q.addBindValue(firstResource + i);
    q.addBindValue(toSqlDateTime(from));
    q.addBindValue(lookBack);
}

void appendRows(QSqlQuery &q, std::vector<Appointment> &rows)
{
    while (q.next())
        rows.push_back(appointmentFromQuery(q));
    throwIfRowsFailed(q);
}

} // namespace

std::vector<Appointment> readScheduleRange(
    QSqlDatabase db, int firstResource, int lastResource, const QDateTime &from, const QDateTime &to)
{
    std::vector<Appointment> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (int first = firstResource; first <= lastResource; first += maxResourcesPerStatement) {
        const int count = std::min(maxResourcesPerStatement, lastResource - first + 1);
        prepareStatement(q, rangeStatement(db, count));
        bindRange(q, first, count, from, to);
        execOrThrow(q);
        appendRows(q, rows);
    }
    return rows;
}

std::vector<Appointment> readScheduleWindow(QSqlDatabase db, int firstResource, int lastResource)
{
    std::vector<Appointment> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q,
        QStringLiteral("SELECT %1 FROM Schedules WHERE MEK >= ? AND MEK <= ? ORDER BY MEK")
            .arg(appointmentColumns()));
    q.addBindValue(firstResource);
    q.addBindValue(lastResource);
    execOrThrow(q);
    appendRows(q, rows);
    return rows;
}

QStringList scheduleRangePlan(
    QSqlDatabase db, int firstResource, int lastResource, const QDateTime &from, const QDateTime &to)
{
    const int count = std::clamp(lastResource - firstResource + 1, 1, maxResourcesPerStatement);
    QSqlQuery q(db);
    prepareStatement(q, QStringLiteral("EXPLAIN QUERY PLAN ") + rangeStatement(db, count));
    bindRange(q, firstResource, count, from, to);
    execOrThrow(q);
    QStringList plan;
    while (q.next())
        plan.append(q.value(3).toString());
    return plan;
}
