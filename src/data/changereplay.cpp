/*
 * Rebuilds the Schedules and Res rows by applying change records in order to empty maps. It also
 * reads the stored rows into the same shape, so that the two RecordedRows can be compared with ==.
 * replayRecords notes, without stopping, every record whose before or after row does not fit the
 * rows replayed so far. storedRows reads each row in the recorded JSON form that
 * ChangeLog::rowAsRecorded selects.
 */
#include "changereplay.h"

#include "changelog.h"
#include "sqlerror.h"

#include <QSqlQuery>

namespace {

// Resource rows are keyed by their id as decimal text and appointments by their key, so both maps
// use QString keys and a record's before and after rows land on the same entry.
QString keyOf(const ChangeRecord &record, const QJsonObject &row)
{
    if (record.isResource())
        return QString::number(resourceFromRecord(row).id);
    return appointmentFromRecord(row).key;
}

} // namespace

Replay replayRecords(const QList<ChangeRecord> &records)
{
    Replay replay;
    for (const ChangeRecord &r : records) {
        QMap<QString, QJsonObject> &rows = r.isResource() ? replay.rows.resources : replay.rows.appointments;
        const auto misfit = [&](const char *what) {
            replay.misfits.append(QStringLiteral("record %1 (%2 %3 %4): %5")
                                      .arg(r.id)
                                      .arg(r.operation, r.table, r.rowKey, QLatin1String(what)));
        };
        // A before row (update or deletion) is checked against the replayed row, then removed even
        // when it misfits, so that the record's after row can still be inserted in its place.
        if (r.before) {
            const QString key = keyOf(r, *r.before);
            if (!rows.contains(key))
                misfit("its row before is not there");
            else if (rows.value(key) != *r.before)
                misfit("its row before differs from the row there");
            rows.remove(key);
        }
        // An after row is inserted even over an existing key, replacing it. For example, an insert
        // of key K1 while K1 is already there is noted as a misfit, and K1 then holds the insert's
        // row.
        if (r.after) {
            const QString key = keyOf(r, *r.after);
            if (rows.contains(key))
                misfit("its row after is there already");
            rows.insert(key, *r.after);
        }
    }
    return replay;
}

RecordedRows storedRows(QSqlDatabase db)
{
    RecordedRows stored;
    for (const QString &table : { QStringLiteral("Schedules"), QStringLiteral("Res") }) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        execOrThrow(q, QStringLiteral("SELECT %1 FROM %2").arg(ChangeLog::rowAsRecorded(db, table), table));
        while (q.next()) {
            // Only the table is set, which is enough for isResource to pick the map and for keyOf
            // to pick the key.
            ChangeRecord row;
            row.table = table;
            const std::optional<QJsonObject> object = recordedRow(q.value(0));
            // Rows whose value recordedRow cannot read are skipped and take no part in the
            // comparison.
            if (!object)
                continue;
            (row.isResource() ? stored.resources : stored.appointments).insert(keyOf(row, *object), *object);
        }
    }
    return stored;
}
