/*
 * Reads and writes single rows of the Schedules table with bound statements, then hands any
 * details an appointment carries to BookingDetailsStore. save chooses update or insert by looking
 * the selected key up first. insert and restore both finish in insertOnce. insert and update bind
 * the six columns of bindWrittenFields, restore binds all nine through bindWholeRow, and each
 * statement's column list must follow that order of binds.
 */
#include "appointmentstore.h"

#include "bookingdetailsstore.h"
#include "platform/guid.h"
#include "rowbatches.h"
#include "sqlerror.h"
#include "sqltext.h"
#include "sqlvalues.h"
#include "transaction.h"

#include <QSqlQuery>

namespace {

// Binds, in this order, the columns insert and update both write: STARTTIME, ENDTIME, NOTES,
// SUBJECT, COLOR, MEK.
void bindWrittenFields(QSqlQuery &q, const Appointment &a)
{
    // This order must match the column lists of both the INSERT and the UPDATE; update binds
    // KEYFIELD after these six for its WHERE.
    q.addBindValue(toSqlDateTime(a.start));
    q.addBindValue(toSqlDateTime(a.end));
    q.addBindValue(toSqlText(a.notes));
    q.addBindValue(toSqlText(a.heading));
    q.addBindValue(a.colour);
    q.addBindValue(a.resource);
}

// A whole row, as restore and restoreAll put one back.
const QString wholeRowInsert
    = QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, NOTES, SUBJECT, COLOR, MEK, "
                     "IMAGE, CAPTION) VALUES %1");
const QString wholeRowMarks = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");

void bindWholeRow(QSqlQuery &q, const Appointment &a)
{
    q.addBindValue(a.key);
    bindWrittenFields(q, a);
    // Empty reads back from NULL, which is what rows the program made hold.
    q.addBindValue(a.image.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a.image));
    q.addBindValue(a.caption.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a.caption));
}

void writeDetails(QSqlDatabase db, const Appointment &a)
{
    if (a.details)
        BookingDetailsStore(db).write(a.key, *a.details);
}

} // namespace

AppointmentStore::AppointmentStore(QSqlDatabase db)
    : m_db(db)
{ }

std::optional<Appointment> AppointmentStore::first(QSqlQuery &query) const
{
    execOrThrow(query);
    // No row gives nullopt; rows after the first are never read.
    if (!query.next())
        return std::nullopt;
    return appointmentFromQuery(query);
}

std::optional<Appointment> AppointmentStore::findByKey(const QString &key) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(
        q, QStringLiteral("SELECT %1 FROM Schedules WHERE KEYFIELD = ?").arg(appointmentColumns()));
    q.addBindValue(key);
    return first(q);
}

void AppointmentStore::insertOnce(QSqlQuery &query, const Appointment &a)
{
    // The check given to execOnce is a fresh lookup of the key on the database, which is how a
    // repeated run learns the row is already there; details are written only after that.
    execOnce(query, [&] { return findByKey(a.key).has_value(); });
    writeDetails(m_db, a);
}

void AppointmentStore::insert(const Appointment &a)
{
    QSqlQuery q(m_db);
    prepareStatement(q,
        QStringLiteral("INSERT INTO Schedules (KEYFIELD, STARTTIME, ENDTIME, NOTES, SUBJECT, COLOR, MEK) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(a.key);
    bindWrittenFields(q, a);
    insertOnce(q, a);
}

void AppointmentStore::restore(const Appointment &a)
{
    QSqlQuery q(m_db);
    prepareStatement(q, wholeRowInsert.arg(wholeRowMarks));
    bindWholeRow(q, a);
    insertOnce(q, a);
}

void AppointmentStore::restoreAll(const std::vector<Appointment> &rows)
{
    // 100 rows of 9 values stay far below either engine's limit of bound values.
    insertInBatches(m_db, wholeRowInsert, wholeRowMarks, rows.size(), 100,
        [&](QSqlQuery &q, std::size_t i) { bindWholeRow(q, rows[i]); });
}

void AppointmentStore::update(const QString &key, const Appointment &v)
{
    QSqlQuery q(m_db);
    prepareStatement(q,
        QStringLiteral("UPDATE Schedules SET STARTTIME = ?, ENDTIME = ?, NOTES = ?, SUBJECT = ?, "
                       "COLOR = ?, MEK = ? WHERE KEYFIELD = ?"));
    bindWrittenFields(q, v);
    // The key goes last, matching the WHERE placeholder that follows the six SET values.
    q.addBindValue(key);
    execOrThrow(q);
    if (v.details)
        BookingDetailsStore(m_db).write(key, *v.details);
}

void AppointmentStore::remove(const QString &key)
{
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("DELETE FROM Schedules WHERE KEYFIELD = ?"));
    q.addBindValue(key);
    execOrThrow(q);
}

QString AppointmentStore::save(
    const std::optional<QString> &selectedKey, const Appointment &values, AppointmentChange *change)
{
    // An absent or empty selectedKey skips the lookup, and a key with no row also yields nullopt,
    // so both cases fall through to insert.
    const std::optional<Appointment> found
        = selectedKey && !selectedKey->isEmpty() ? findByKey(*selectedKey) : std::nullopt;
    Appointment row = values;
    if (found) {
        // The stored key is kept so the returned key and the change's row name the row actually
        // updated; values.key is never bound by update.
        row.key = found->key;
        update(found->key, values);
    } else {
        // A fresh GUID means saving without a selected key twice gives two rows, never an
        // overwrite.
        row.key = newGuid();
        insert(row);
    }
    if (change)
        *change = { found, row };
    return row.key;
}
