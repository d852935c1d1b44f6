#include "calendarimport.h"

#include "calendarfile.h"
#include "data/appointmentstore.h"
#include "data/sqlerror.h"
#include "data/sqltext.h"
#include "data/sqlvalues.h"
#include "data/transaction.h"
#include "fileevents.h"
#include "icaltime.h"
#include "importmap.h"
#include "platform/errors.h"
#include "platform/guid.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <map>

namespace {

// What a row holds of the fields an import writes, as the database keeps them.
QString fingerprint(const Appointment &a)
{
    const QStringList fields { toSqlDateTime(a.start).toString(), toSqlDateTime(a.end).toString(),
        toSqlText(a.heading).toString(), toSqlText(a.notes).toString(), QString::number(a.colour),
        QString::number(a.resource) };
    return QString::fromLatin1(
        QCryptographicHash::hash(fields.join(QChar(u'\x1f')).toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool resourceExists(QSqlDatabase db, int resource)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 1 FROM Res WHERE MekKey = ?"));
    q.addBindValue(resource);
    execOrThrow(q);
    return q.next();
}

// One booking per UID and occurrence; of two versions in one file, the later SEQUENCE, and of
// equal ones the later in the file.
std::vector<ImportedBooking> latestVersions(std::vector<ImportedBooking> bookings)
{
    std::map<std::pair<QString, QString>, size_t> at;
    std::vector<ImportedBooking> out;
    for (ImportedBooking &b : bookings) {
        const auto [it, added] = at.try_emplace({ b.uid, b.occurrence }, out.size());
        if (added)
            out.push_back(std::move(b));
        else if (b.sequence >= out[it->second].sequence)
            out[it->second] = std::move(b);
    }
    return out;
}

} // namespace

ImportCounts importCalendar(QSqlDatabase db, const QByteArray &bytes, const ImportOptions &options)
{
    const std::vector<ImportedBooking> bookings
        = latestVersions(fileBookings(CalendarFile::read(bytes), options.dayHours, options.horizon));

    Transaction transaction(db);
    if (!resourceExists(db, options.resource))
        throw MirvoError(QStringLiteral("there is no resource %1").arg(options.resource));
    ImportMap map(db);
    map.load();
    if (!options.dryRun)
        map.ensureTable();
    AppointmentStore store(db);
    ImportCounts counts;
    for (const ImportedBooking &b : bookings) {
        if (b.cancelled) {
            ++counts.cancelled;
            continue;
        }
        std::optional<ImportMap::Entry> entry = map.find(b.uid, b.occurrence);
        std::optional<Appointment> row;
        if (entry) {
            row = store.findByKey(entry->key);
        } else if (b.occurrence.isEmpty()) {
            // A file this program wrote names each booking by its key.
            const QString key = keyFromUid(b.uid);
            if (!key.isEmpty())
                row = store.findByKey(key);
            if (row) {
                entry = ImportMap::Entry { row->key, fingerprint(*row) };
                if (!options.dryRun)
                    map.insert(b.uid, b.occurrence, *entry);
            }
        }

        Appointment wanted;
        wanted.start = b.start;
        wanted.end = b.end;
        wanted.heading = b.heading;
        wanted.notes = b.notes;
        wanted.resource = options.resource;
        wanted.colour = b.colour.value_or(row ? row->colour : options.colour);

        if (!entry) {
            ++counts.added;
            if (options.dryRun)
                continue;
            wanted.key = newGuid();
            store.insert(wanted);
            map.insert(b.uid, b.occurrence, { wanted.key, fingerprint(wanted) });
            continue;
        }
        if (!row) {
            ++counts.keptDeleted;
            continue;
        }
        wanted.key = row->key;
        const QString now = fingerprint(*row);
        const QString want = fingerprint(wanted);
        if (now == want) {
            ++counts.unchanged;
            if (!options.dryRun && entry->written != now)
                map.update(b.uid, b.occurrence, now);
        } else if (now == entry->written) {
            ++counts.changed;
            if (!options.dryRun) {
                store.update(row->key, wanted);
                map.update(b.uid, b.occurrence, want);
            }
        } else {
            ++counts.keptEdited;
        }
    }
    if (!options.dryRun)
        transaction.commit();
    return counts;
}
