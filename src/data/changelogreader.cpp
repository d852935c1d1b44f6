/*
 * Reads the change record newest first, a piece at a time, building each SQL statement from the
 * filter. window gathers the conditions on date range, key and position, and appends their bound
 * values in placeholder order. matching adds the resource and text conditions on the JSON row
 * columns, and is used only when scans() holds. read either takes the next `limit` records of the
 * window, or finds the record scanLength places ahead through the index and matches only inside
 * that stretch. change and all return whole sets of records in the order written.
 */
#include "changelogreader.h"

#include "engine.h"
#include "searchpattern.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

// Sorting on both columns breaks ties in TimeUtc by id, which fits the (TimeUtc, id) row
// comparisons that mark positions.
const QString newestFirst = QStringLiteral(" ORDER BY TimeUtc DESC, id DESC");

// The start of a calendar day of this machine, in UTC as the record keeps its times.
QString dayStart(const QDate &day)
{
    // On a machine two hours ahead of UTC, local midnight becomes 22:00:00.000 of the day before.
    return recordTimeText(QDateTime(day, QTime(0, 0)).toUTC());
}

// The key is spliced into the SQL text, so only the fixed names used in this file are passed.
// PostgreSQL casts the stored text to json and takes the key as text; SQLite uses a "$.key" path.
QString field(bool pg, const QString &column, const QString &key)
{
    return pg ? QStringLiteral("(%1::json ->> '%2')").arg(column, key)
              : QStringLiteral("json_extract(%1, '$.%2')").arg(column, key);
}

// Throws on failure. Each row is read by position, so the query's select list must be
// changeRecordColumns.
QList<ChangeRecord> records(QSqlQuery &q)
{
    execOrThrow(q);
    QList<ChangeRecord> list;
    while (q.next())
        list.append(changeRecordFromQuery(q));
    return list;
}

// Values are bound by position in list order, so callers append them in the order their
// placeholders appear in the statement.
QSqlQuery prepared(QSqlDatabase db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q;
}

} // namespace

ChangeLogReader::ChangeLogReader(QSqlDatabase db, ChangeLogFilter filter)
    : m_db(db)
    , m_filter(std::move(filter))
{ }

bool ChangeLogReader::scans() const
{
    return m_filter.resource.has_value() || !m_filter.text.isEmpty();
}

QString ChangeLogReader::window(const std::optional<ChangeLogPosition> &after, QVariantList &values) const
{
    // "1 = 1" keeps the joined text a valid condition when no filter is set, so read can always
    // append " AND ..." after it.
    QStringList conditions { QStringLiteral("1 = 1") };
    if (m_filter.from.isValid()) {
        conditions << QStringLiteral("TimeUtc >= ?");
        values << dayStart(m_filter.from);
    }
    if (m_filter.to.isValid()) {
        conditions << QStringLiteral("TimeUtc < ?");
        // The end day is included: the bound is the start of the following day, compared with a
        // strict <.
        values << dayStart(m_filter.to.addDays(1));
    }
    if (!m_filter.rowKey.isEmpty()) {
        conditions << QStringLiteral("RowKey = ?");
        values << m_filter.rowKey;
    }
    if (after) {
        // The comparison is strict, so the record at `after` is not read again; equal times fall
        // back to id.
        conditions << QStringLiteral("(TimeUtc, id) < (?, ?)");
        values << recordTimeText(after->utcTime) << after->id;
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString ChangeLogReader::matching(QVariantList &values) const
{
    const bool pg = isPostgres(m_db);
    QStringList conditions;
    if (m_filter.resource) {
        QStringList numbers;
        // Appointment rows hold the resource number under MEK and resource rows under MekKey.
        // Testing both keys in both the before and after rows catches an appointment moved between
        // resources. On PostgreSQL ->> yields text, so the value is cast to int to compare with
        // the bound number.
        for (const QString &column : { QStringLiteral("RowBefore"), QStringLiteral("RowAfter") }) {
            for (const QString &key : { QStringLiteral("MEK"), QStringLiteral("MekKey") })
                numbers << (pg ? QStringLiteral("%1::int").arg(field(pg, column, key))
                               : field(pg, column, key));
        }
        conditions << QStringLiteral("? IN (%1)").arg(numbers.join(QStringLiteral(", ")));
        values << *m_filter.resource;
    }
    if (!m_filter.text.isEmpty()) {
        // One text of every field the user may mean, a line each: the typed text holds no line
        // break, so a match never spans two fields.
        QStringList texts;
        for (const QString &column : { QStringLiteral("RowBefore"), QStringLiteral("RowAfter") }) {
            for (const QString &key :
                { QStringLiteral("SUBJECT"), QStringLiteral("NOTES"), QStringLiteral("Navn") })
                texts << QStringLiteral("COALESCE(%1, '')").arg(field(pg, column, key));
        }
        texts << QStringLiteral("COALESCE(Workstation, '')") << QStringLiteral("COALESCE(UserName, '')");
        const QString all
            = texts.join(pg ? QStringLiteral(" || chr(10) || ") : QStringLiteral(" || char(10) || "));
        // PostgreSQL matches with a regular expression, SQLite with GLOB; each pattern comes from
        // the searchpattern helper for that engine.
        conditions << (pg ? QStringLiteral("(%1) ~ ?") : QStringLiteral("(%1) GLOB ?")).arg(all);
        values << (pg ? regexPattern(m_filter.text) : globPattern(m_filter.text));
    }
    return conditions.join(QStringLiteral(" AND "));
}

ChangeLogReader::Piece ChangeLogReader::read(const std::optional<ChangeLogPosition> &after, int limit) const
{
    Piece piece;
    piece.next = after;
    const QString columns = changeRecordColumns(m_db);
    QVariantList values;
    const QString where = window(after, values);
    if (!scans()) {
        QSqlQuery q = prepared(m_db,
            QStringLiteral("SELECT %1 FROM ChangeLog WHERE %2%3 LIMIT ?").arg(columns, where, newestFirst),
            values + QVariantList { limit });
        piece.records = records(q);
        // A short piece means nothing older is left; a full piece may still be followed by an
        // empty one.
        piece.atEnd = piece.records.size() < limit;
        if (!piece.records.isEmpty())
            piece.next = ChangeLogPosition { piece.records.last().utcTime, piece.records.last().id };
        return piece;
    }
    // The stretch of the next scanLength records ends at the last of them; through the index,
    // without reading the rows.
    const QString time = isPostgres(m_db) ? QStringLiteral("to_char(TimeUtc, 'YYYY-MM-DD HH24:MI:SS.MS')")
                                          : QStringLiteral("TimeUtc");
    // OFFSET scanLength - 1 picks the scanLength-th newest record of the window, e.g. the 1000th.
    // When no row comes back, fewer than scanLength records remain.
    QSqlQuery last = prepared(m_db,
        QStringLiteral("SELECT %1, id FROM ChangeLog WHERE %2%3 LIMIT 1 OFFSET ?")
            .arg(time, where, newestFirst),
        values + QVariantList { scanLength - 1 });
    execOrThrow(last);
    std::optional<ChangeLogPosition> end;
    if (last.next()) {
        // Both engines return "yyyy-MM-dd HH:mm:ss.zzz" here: the date is the first 10 characters
        // and the time starts after the space.
        const QString text = last.value(0).toString();
        end = ChangeLogPosition { QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                                      QTime::fromString(text.mid(11), Qt::ISODateWithMs), Qt::UTC),
            last.value(1).toLongLong() };
    }
    QString stretch = where;
    QVariantList stretchValues = values;
    if (end) {
        // The stretch includes its last record, so consecutive stretches neither skip nor repeat a
        // record. Without an end, the stretch runs to the oldest record.
        stretch += QStringLiteral(" AND (TimeUtc, id) >= (?, ?)");
        stretchValues << recordTimeText(end->utcTime) << end->id;
    }
    // matching appends its values after the window and stretch values, the same order as their
    // placeholders.
    const QString match = matching(stretchValues);
    QSqlQuery q = prepared(m_db,
        QStringLiteral("SELECT %1 FROM ChangeLog WHERE %2 AND %3%4")
            .arg(columns, stretch, match, newestFirst),
        stretchValues);
    piece.records = records(q);
    // A piece may hold no match yet not be at the end; next still moves to the end of the stretch,
    // so each call advances.
    piece.atEnd = !end;
    if (end)
        piece.next = end;
    return piece;
}

QList<ChangeRecord> ChangeLogReader::change(QSqlDatabase db, const QString &changeId)
{
    QSqlQuery q = prepared(db,
        QStringLiteral("SELECT %1 FROM ChangeLog WHERE ChangeId = ? ORDER BY id")
            .arg(changeRecordColumns(db)),
        { changeId });
    return records(q);
}

QList<ChangeRecord> ChangeLogReader::all(QSqlDatabase db)
{
    QSqlQuery q = prepared(
        db, QStringLiteral("SELECT %1 FROM ChangeLog ORDER BY id").arg(changeRecordColumns(db)), {});
    return records(q);
}
