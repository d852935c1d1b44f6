/*
 * Turns ChangeLog rows into ChangeRecord values, and recorded JSON rows into appointments and
 * resources. changeRecordColumns builds the select list, formatting the times as text on
 * PostgreSQL, and changeRecordFromQuery reads that list by position, so the two must keep the same
 * column order. The row helpers look keys up without regard to case and accept numbers stored
 * either as JSON numbers or as strings. recordTimeText gives the text form used both to parse and
 * to bind times.
 */
#include "changerecord.h"

#include "engine.h"
#include "sqlvalues.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace {

QJsonValue field(const QJsonObject &row, QLatin1StringView name)
{
    // This is a linear scan, and the first key that matches without regard to case wins. A missing
    // key gives an undefined value, which reads as an empty string or 0.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QString text(const QJsonObject &row, QLatin1StringView name)
{
    const QJsonValue v = field(row, name);
    // Seventeen significant digits reproduce a double exactly; a stored number 42 gives "42".
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : v.toString();
}

qint64 integer(const QJsonObject &row, QLatin1StringView name)
{
    const QJsonValue v = field(row, name);
    // A string is trimmed and parsed, and text that is not a number gives 0; a double is truncated
    // toward zero.
    return v.isString() ? v.toString().trimmed().toLongLong() : qint64(v.toDouble());
}

// "yyyy-MM-dd HH:mm:ss.zzz" as the record stores its own times; the milliseconds may be absent.
QDateTime recordTime(const QVariant &value, Qt::TimeSpec timeSpec)
{
    const QString t = value.toString().trimmed();
    const QDate date = QDate::fromString(t.left(10), Qt::ISODate);
    // The time is read from after the space; ISODateWithMs accepts "HH:mm:ss" as well as
    // "HH:mm:ss.zzz".
    const QTime time = QTime::fromString(t.mid(11), Qt::ISODateWithMs);
    // An unreadable value gives a null QDateTime.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, timeSpec);
}

QString timeColumn(bool pg, const QString &column)
{
    // SQLite already stores the time as text in this form; on PostgreSQL to_char formats it to the
    // millisecond.
    return pg ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS.MS')").arg(column) : column;
}

} // namespace

std::optional<QJsonObject> recordedRow(const QVariant &text)
{
    if (text.isNull())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toString().toUtf8());
    // An array or text that fails to parse gives no row, the same as NULL.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

Appointment appointmentFromRecord(const QJsonObject &row)
{
    Appointment a;
    a.key = text(row, QLatin1StringView("KEYFIELD"));
    a.start = fromSqlDateTime(field(row, QLatin1StringView("STARTTIME")).toVariant());
    a.end = fromSqlDateTime(field(row, QLatin1StringView("ENDTIME")).toVariant());
    a.heading = text(row, QLatin1StringView("SUBJECT"));
    a.notes = text(row, QLatin1StringView("NOTES"));
    a.colour = integer(row, QLatin1StringView("COLOR"));
    a.image = text(row, QLatin1StringView("IMAGE"));
    a.caption = text(row, QLatin1StringView("CAPTION"));
    a.resource = int(integer(row, QLatin1StringView("MEK")));
    return a;
}

RecordedResource resourceFromRecord(const QJsonObject &row)
{
    // The fields are, in order: id, MekKey as the number, and Navn as the name.
    return { int(integer(row, QLatin1StringView("id"))), int(integer(row, QLatin1StringView("MekKey"))),
        text(row, QLatin1StringView("Navn")) };
}

std::optional<Appointment> ChangeRecord::appointmentBefore() const
{
    if (!isAppointment() || !before)
        return std::nullopt;
    return appointmentFromRecord(*before);
}

std::optional<Appointment> ChangeRecord::appointmentAfter() const
{
    if (!isAppointment() || !after)
        return std::nullopt;
    return appointmentFromRecord(*after);
}

std::optional<RecordedResource> ChangeRecord::resourceBefore() const
{
    if (!isResource() || !before)
        return std::nullopt;
    return resourceFromRecord(*before);
}

std::optional<RecordedResource> ChangeRecord::resourceAfter() const
{
    if (!isResource() || !after)
        return std::nullopt;
    return resourceFromRecord(*after);
}

QString changeRecordColumns(const QSqlDatabase &db)
{
    const bool pg = isPostgres(db);
    return QStringLiteral(
        "id, %1, %2, Workstation, UserName, ChangeId, TableName, Operation, Command, RowKey, "
        "RowBefore, RowAfter")
        .arg(timeColumn(pg, QStringLiteral("TimeLocal")), timeColumn(pg, QStringLiteral("TimeUtc")));
}

ChangeRecord changeRecordFromQuery(const QSqlQuery &query)
{
    ChangeRecord r;
    r.id = query.value(0).toLongLong();
    // The local time also gets Qt::UTC, so the writer's wall-clock reading is kept as written and
    // this machine's time zone is not applied.
    r.localTime = recordTime(query.value(1), Qt::UTC);
    r.utcTime = recordTime(query.value(2), Qt::UTC);
    r.workstation = query.value(3).toString();
    r.user = query.value(4).toString();
    r.changeId = query.value(5).toString();
    r.table = query.value(6).toString();
    r.operation = query.value(7).toString();
    r.command = query.value(8).toString();
    r.rowKey = query.value(9).toString();
    r.before = recordedRow(query.value(10));
    r.after = recordedRow(query.value(11));
    return r;
}

QString recordTimeText(const QDateTime &value)
{
    // The fixed-width, zero-padded text orders the same as the times, so bound values compare
    // correctly with the stored ones.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
