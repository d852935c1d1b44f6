/*
 * Finds the bookings and repeating bookings that carry one customer's data, reads their change
 * history, and blanks that history during erasure. Matches come from the customer link columns and
 * from LIKE searches of SUBJECT and NOTES for the trimmed name and phone. Where ChangeLog exists,
 * its recorded JSON rows are searched first by a coarse match on the JSON-escaped term in the row
 * text, then by an exact check of the decoded SUBJECT and NOTES. Keys from every source go into
 * one set, so duplicates collapse, and the set is returned sorted.
 */
#include "customerhistory.h"

#include "engine.h"
#include "seriestables.h"
#include "sqlerror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// Trimmed names or phones shorter than this are not searched: "Bo" is skipped, while "Anna" is
// searched.
constexpr qsizetype shortestTerm = 4;

const QString subjectKey = QStringLiteral("SUBJECT");
const QString notesKey = QStringLiteral("NOTES");

bool hasChangeLog(const QSqlDatabase &db)
{
    // A database without ChangeLog keeps no record of changes; callers then search only the
    // current rows.
    return db.tables().contains(QStringLiteral("ChangeLog"), Qt::CaseInsensitive);
}

// The name and phone as looked for, each as JSON writes it inside a string.
QStringList searchTerms(const Customer &customer)
{
    QStringList terms;
    for (const QString &value : { customer.name.trimmed(), customer.phone.trimmed() }) {
        if (value.size() < shortestTerm)
            continue;
        // The value is written as a one-element JSON array, and the leading [" and trailing "] are
        // cut off. For Ana "Bo" the output is ["Ana \"Bo\""], and mid(2, size - 4) leaves Ana
        // \"Bo\", which is how the value appears inside the stored JSON text.
        const QByteArray json = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        terms << QString::fromUtf8(json.mid(2, json.size() - 4));
    }
    return terms;
}

// Case-folded where the engine can; SQLite's LIKE folds ASCII letters by itself.
QString like(const QSqlDatabase &db)
{
    return isPostgres(db) ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QString likeAnywhere(QString term)
{
    // The backslash is escaped first so that the backslashes added for % and _ are not doubled.
    // For example, 50%_x becomes %50\%\_x%, which matches the statements' ESCAPE '\'.
    term.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    term.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    term.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + term + QLatin1Char('%');
}

bool holdsAny(const QString &text, const QStringList &values)
{
    for (const QString &value : values) {
        // Qt's case-insensitive containment decides the final match on the decoded field.
        if (text.contains(value, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void collect(QSqlQuery &q, QSet<QString> &keys)
{
    // The query must already be prepared and bound; after the loop, any error in reading the rows
    // is thrown instead of ending the result early.
    execOrThrow(q);
    while (q.next())
        keys.insert(q.value(0).toString());
    throwIfRowsFailed(q);
}

// The keys whose recorded heading or text holds one of `values`: the statement finds the
// candidates anywhere in the row's text, the object's two fields decide.
void collectRecorded(QSqlDatabase db, const QString &term, const QStringList &values, QSet<QString> &keys)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q,
        QStringLiteral("SELECT RowKey, RowBefore, RowAfter FROM ChangeLog WHERE TableName = 'Schedules' "
                       "AND (RowBefore %1 ? ESCAPE '\\' OR RowAfter %1 ? ESCAPE '\\')")
            .arg(like(db)));
    // The same pattern is bound twice, once for each placeholder (RowBefore, then RowAfter).
    q.addBindValue(likeAnywhere(term));
    q.addBindValue(likeAnywhere(term));
    execOrThrow(q);
    while (q.next()) {
        // Either column matching is enough, and a key found twice collapses in the set.
        for (int column : { 1, 2 }) {
            const std::optional<QJsonObject> row = recordedRow(q.value(column));
            if (row
                && (holdsAny(row->value(subjectKey).toString(), values)
                    || holdsAny(row->value(notesKey).toString(), values)))
                keys.insert(q.value(0).toString());
        }
    }
    throwIfRowsFailed(q);
}

QString blanked(const QVariant &text, const QString &heading)
{
    // An absent or unreadable row gives a null string, which nullableText stores as SQL NULL.
    std::optional<QJsonObject> row = recordedRow(text);
    if (!row)
        return QString();
    // Every other field of the recorded row is kept, so the record still leads from one version to
    // the next.
    row->insert(subjectKey, heading);
    row->insert(notesKey, QString());
    return QString::fromUtf8(QJsonDocument(*row).toJson(QJsonDocument::Compact));
}

QVariant nullableText(const QString &text)
{
    // Only a null string becomes a typed NULL; an empty but non-null string is bound as ''.
    return text.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The name and phone as looked for in headings and texts.
QStringList plainTerms(const Customer &customer)
{
    QStringList plain;
    for (const QString &value : { customer.name.trimmed(), customer.phone.trimmed() }) {
        if (value.size() >= shortestTerm)
            plain << value;
    }
    return plain;
}

// Adds to `keys` the `keyColumn` of each row of `table` whose SUBJECT or NOTES holds one of `plain`.
void collectNaming(QSqlDatabase db, const QString &table, const QString &keyColumn, const QStringList &plain,
    QSet<QString> &keys)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The statement is prepared once for each term, so a name and a phone give two queries.
    for (const QString &value : plain) {
        prepareStatement(q,
            QStringLiteral("SELECT %2 FROM %3 WHERE SUBJECT %1 ? ESCAPE '\\' OR NOTES %1 ? ESCAPE '\\'")
                .arg(like(db), keyColumn, table));
        q.addBindValue(likeAnywhere(value));
        q.addBindValue(likeAnywhere(value));
        collect(q, keys);
    }
}

} // namespace

QStringList bookingsNaming(QSqlDatabase db, const Customer &customer)
{
    QSet<QString> keys;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // BookingDetails.CUSTOMER links the bookings that are tied to the record itself.
    prepareStatement(q, QStringLiteral("SELECT KEYFIELD FROM BookingDetails WHERE CUSTOMER = ?"));
    q.addBindValue(customer.id);
    collect(q, keys);

    const QStringList plain = plainTerms(customer);
    collectNaming(db, QStringLiteral("Schedules"), QStringLiteral("KEYFIELD"), plain, keys);
    // Keys found through the record of changes can belong to bookings that no longer exist in
    // Schedules.
    if (hasChangeLog(db)) {
        for (const QString &term : searchTerms(customer))
            collectRecorded(db, term, plain, keys);
    }
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list;
}

// Each key's rows come in id order, and the final sort interleaves all keys into log order: key A
// with ids 3 and 9 and key B with id 5 give 3, 5, 9.
QList<ChangeRecord> bookingHistory(QSqlDatabase db, const QStringList &keys)
{
    QList<ChangeRecord> records;
    if (keys.isEmpty() || !hasChangeLog(db))
        return records;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q,
        QStringLiteral("SELECT %1 FROM ChangeLog WHERE TableName = 'Schedules' AND RowKey = ? ORDER BY id")
            .arg(changeRecordColumns(db)));
    for (const QString &key : keys) {
        q.addBindValue(key);
        execOrThrow(q);
        while (q.next())
            records << changeRecordFromQuery(q);
        throwIfRowsFailed(q);
    }
    std::sort(records.begin(), records.end(),
        [](const ChangeRecord &a, const ChangeRecord &b) { return a.id < b.id; });
    return records;
}

void blankBookingHistory(QSqlDatabase db, const QHash<QString, QString> &headings)
{
    if (headings.isEmpty() || !hasChangeLog(db))
        return;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    prepareStatement(read,
        QStringLiteral(
            "SELECT id, RowBefore, RowAfter FROM ChangeLog WHERE TableName = 'Schedules' AND RowKey = ?"));
    QSqlQuery write(db);
    prepareStatement(write, QStringLiteral("UPDATE ChangeLog SET RowBefore = ?, RowAfter = ? WHERE id = ?"));
    for (auto it = headings.cbegin(); it != headings.cend(); ++it) {
        read.addBindValue(it.key());
        execOrThrow(read);
        // All of a key's rows are read before any of them is written, so the updates do not run
        // while the read is still stepping through its result.
        QList<std::tuple<qint64, QString, QString>> rows;
        while (read.next())
            rows.append({ read.value(0).toLongLong(), blanked(read.value(1), it.value()),
                blanked(read.value(2), it.value()) });
        throwIfRowsFailed(read);
        for (const auto &[id, before, after] : rows) {
            // Bind order follows the placeholders: RowBefore, RowAfter, id.
            write.addBindValue(nullableText(before));
            write.addBindValue(nullableText(after));
            write.addBindValue(id);
            execOrThrow(write);
        }
    }
}

QStringList seriesNaming(QSqlDatabase db, const Customer &customer)
{
    QSet<QString> keys;
    // Without the series tables there are no repeating bookings to search.
    if (!hasSeriesTables(db))
        return {};
    // The CUSTOMER link is only looked up where the series detail columns exist; the text search
    // runs either way.
    if (hasSeriesDetails(db)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        prepareStatement(q, QStringLiteral("SELECT SERIESKEY FROM ScheduleSeries WHERE CUSTOMER = ?"));
        q.addBindValue(customer.id);
        collect(q, keys);
    }
    collectNaming(
        db, QStringLiteral("ScheduleSeries"), QStringLiteral("SERIESKEY"), plainTerms(customer), keys);
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list;
}
