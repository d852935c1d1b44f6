/*
 * Keeps the database side of calendar publishing: per-booking change counts filled by triggers on
 * Schedules, a single-row lease that all copies share, and where each booking sits on the server.
 * ensure makes all of it once, in one transaction. takeLease and releaseLease decide which copy
 * sends. waiting, sent, published, setPublished and forget carry one booking through the queue,
 * and state, setSent and setError keep the outcome for display. Every statement goes through run,
 * which prepares, binds in order and throws on failure.
 */
#include "publishstore.h"

#include "data/appointmentstore.h"
#include "data/engine.h"
#include "data/sqlerror.h"
#include "data/transaction.h"
#include "platform/errors.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// The tables isPresent checks for; the store counts as made only when all of them exist.
const QStringList tables { QStringLiteral("CalendarQueue"), QStringLiteral("CalendarPublished"),
    QStringLiteral("CalendarPublisher") };

// Times are stored as UTC ISO text with milliseconds, all in one fixed-width form, so that the
// text comparison Expires < ? in takeLease follows time order on both engines.
QString timeText(const QDateTime &utc)
{
    return utc.toUTC().toString(Qt::ISODateWithMs);
}

// The queue holds a row per booking, whose version counts the changes since it was last sent:
// it never grows past the number of bookings, however long nothing is sent.
QString queueStatement(const QString &key, const QString &condition = {})
{
    // With no condition, "WHERE 1 = 1" still goes in, because SQLite needs a WHERE on the SELECT
    // of an upsert to parse ON CONFLICT. queueStatement("new.KEYFIELD") inserts version 1 for a
    // key not queued yet; a third change before sending raises that row to 3.
    return QStringLiteral(
        "INSERT INTO CalendarQueue (RowKey, Version) SELECT %1, 1%2 ON CONFLICT (RowKey) DO "
        "UPDATE SET Version = CalendarQueue.Version + 1;")
        .arg(key,
            condition.isEmpty() ? QStringLiteral(" WHERE 1 = 1") : QStringLiteral(" WHERE ") + condition);
}

QStringList makeStatements(const QSqlDatabase &db)
{
    const bool pg = isPostgres(db);
    // The autoincrementing id gives the queue order that waiting reads. Raising a version keeps
    // the row and its id, so a booking changed again keeps its place. The one CalendarPublisher
    // row, id 1, is the row every lease and state statement works on.
    QStringList statements {
        QStringLiteral(
            "CREATE TABLE CalendarQueue (id %1, RowKey VARCHAR(38) NOT NULL UNIQUE, Version INTEGER NOT "
            "NULL)")
            .arg(pg ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                    : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")),
        QStringLiteral(
            "CREATE TABLE CalendarPublished (RowKey VARCHAR(38) NOT NULL PRIMARY KEY, Href TEXT NOT "
            "NULL, ETag TEXT)"),
        QStringLiteral(
            "CREATE TABLE CalendarPublisher (id INTEGER NOT NULL PRIMARY KEY, Holder TEXT, Expires "
            "VARCHAR(30), LastSent VARCHAR(30), LastError TEXT)"),
        QStringLiteral("INSERT INTO CalendarPublisher (id) VALUES (1)"),
    };
    // On PostgreSQL one trigger function serves all three operations. It queues the new key unless
    // the row is being deleted. It queues the old key on a delete, or on an update that changes
    // the key, so that the event under the old key is dealt with as well.
    if (pg) {
        // With the rights of whoever turned publishing on, like the record of changes.
        statements << QStringLiteral(
            "CREATE OR REPLACE FUNCTION mirvo_calendar_queue() RETURNS trigger LANGUAGE "
            "plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$ BEGIN "
            "IF TG_OP <> 'DELETE' THEN %1 END IF; "
            "IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND OLD.KEYFIELD <> NEW.KEYFIELD) "
            "THEN %2 END IF; RETURN NULL; END $$")
                          .arg(queueStatement(QStringLiteral("NEW.KEYFIELD")),
                              queueStatement(QStringLiteral("OLD.KEYFIELD")))
                   << QStringLiteral(
                          "CREATE TRIGGER mirvo_calendar_queue AFTER INSERT OR UPDATE OR DELETE ON "
                          "Schedules FOR EACH ROW EXECUTE FUNCTION mirvo_calendar_queue()");
    } else {
        // On SQLite there is one trigger per operation. The update trigger queues the old key only
        // when KEYFIELD changed; "IS NOT" also counts a change to or from NULL.
        statements
            << QStringLiteral("CREATE TRIGGER CalendarQueueInsert AFTER INSERT ON Schedules BEGIN %1 END")
                   .arg(queueStatement(QStringLiteral("new.KEYFIELD")))
            << QStringLiteral("CREATE TRIGGER CalendarQueueUpdate AFTER UPDATE ON Schedules BEGIN %1 %2 END")
                   .arg(queueStatement(QStringLiteral("new.KEYFIELD")),
                       queueStatement(QStringLiteral("old.KEYFIELD"),
                           QStringLiteral("old.KEYFIELD IS NOT new.KEYFIELD")))
            << QStringLiteral("CREATE TRIGGER CalendarQueueDelete AFTER DELETE ON Schedules BEGIN %1 END")
                   .arg(queueStatement(QStringLiteral("old.KEYFIELD")));
    }
    // What is booked already goes out first.
    statements << QStringLiteral(
        "INSERT INTO CalendarQueue (RowKey, Version) SELECT KEYFIELD, 1 FROM Schedules");
    return statements;
}

// Prepares `statement` forward-only, binds `values` in order, and throws MirvoError on failure.
// The returned query is positioned before its first row.
QSqlQuery run(QSqlDatabase db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q, statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    execOrThrow(q);
    return q;
}

} // namespace

PublishStore::PublishStore(QSqlDatabase db)
    : m_db(db)
{ }

bool PublishStore::isPresent() const
{
    const QStringList present = m_db.tables();
    for (const QString &name : tables) {
        if (!present.contains(name, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

void PublishStore::ensure()
{
    if (isPresent())
        return;
    try {
        // Waits for the write lock as every change does, rather than failing on a reader.
        Transaction transaction(m_db);
        QSqlQuery q(m_db);
        // PostgreSQL would otherwise wait as long as another copy's transaction lasts.
        if (isPostgres(m_db))
            execOrThrow(q, QStringLiteral("SET LOCAL lock_timeout = '5s'"));
        for (const QString &statement : makeStatements(m_db))
            execOrThrow(q, statement);
        transaction.commit();
    } catch (const MirvoError &) {
        // Another copy made them at the same moment: its tables serve.
        if (!isPresent())
            throw;
    }
}

// Example with a 30 s lease: if this holder's lease still runs 20 s, 20 > 30 / 2 = 15 and true
// comes back without a write. At 10 s left, the update below renews it.
bool PublishStore::takeLease(const QString &holder, const QDateTime &nowUtc, const QDateTime &expiresUtc)
{
    // A look first: the file is written only when the lease changes hands or runs out soon, so
    // that the copies polling it do not take turns at the write lock.
    QSqlQuery look = run(m_db, QStringLiteral("SELECT Holder, Expires FROM CalendarPublisher WHERE id = 1"));
    // No row means ensure never ran; the lease cannot be had.
    if (!look.next())
        return false;
    const QString current = look.value(0).toString();
    const QDateTime expires = QDateTime::fromString(look.value(1).toString(), Qt::ISODateWithMs);
    look.finish();
    // An Expires that does not parse, such as the NULL that releaseLease leaves, counts as
    // expired.
    const bool expired = !expires.isValid() || expires < nowUtc;
    if (!current.isEmpty() && current != holder && !expired)
        return false;
    if (current == holder && expires.isValid() && nowUtc.secsTo(expires) > nowUtc.secsTo(expiresUtc) / 2)
        return true;
    // The update repeats the look's conditions, so the take is decided when the row is written. A
    // copy whose look is out of date by then changes no row and gets false.
    const QSqlQuery q = run(m_db,
        QStringLiteral(
            "UPDATE CalendarPublisher SET Holder = ?, Expires = ? WHERE id = 1 AND (Holder IS NULL "
            "OR Holder = ? OR Expires IS NULL OR Expires < ?)"),
        { holder, timeText(expiresUtc), holder, timeText(nowUtc) });
    return q.numRowsAffected() == 1;
}

void PublishStore::releaseLease(const QString &holder)
{
    run(m_db,
        QStringLiteral(
            "UPDATE CalendarPublisher SET Holder = NULL, Expires = NULL WHERE id = 1 AND Holder = ?"),
        { holder });
}

QList<PublishStore::Queued> PublishStore::waiting(int limit) const
{
    // Oldest first by id; `limit` goes into the statement text as a number.
    QSqlQuery q = run(
        m_db, QStringLiteral("SELECT RowKey, Version FROM CalendarQueue ORDER BY id LIMIT %1").arg(limit));
    QList<Queued> out;
    while (q.next())
        out.append({ q.value(0).toString(), q.value(1).toLongLong() });
    throwIfRowsFailed(q);
    return out;
}

// Deletes the row only if its version is still the one read. If a change raised version 2 to 3
// meanwhile, nothing is deleted and the booking is sent again.
void PublishStore::sent(const Queued &queued)
{
    run(m_db, QStringLiteral("DELETE FROM CalendarQueue WHERE RowKey = ? AND Version = ?"),
        { queued.key, queued.version });
}

int PublishStore::waitingCount() const
{
    QSqlQuery q = run(m_db, QStringLiteral("SELECT COUNT(*) FROM CalendarQueue"));
    // No row gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<PublishStore::Published> PublishStore::published(const QString &key) const
{
    QSqlQuery q
        = run(m_db, QStringLiteral("SELECT Href, ETag FROM CalendarPublished WHERE RowKey = ?"), { key });
    // No row means the booking was never sent, or it was forgotten after a delete.
    if (!q.next())
        return std::nullopt;
    return Published { q.value(0).toString(), q.value(1).toString() };
}

void PublishStore::setPublished(const QString &key, const Published &where)
{
    // An update first; zero rows affected means the key has no row yet, so it is inserted.
    const QSqlQuery q
        = run(m_db, QStringLiteral("UPDATE CalendarPublished SET Href = ?, ETag = ? WHERE RowKey = ?"),
            { where.href, where.etag, key });
    if (q.numRowsAffected() == 0)
        run(m_db, QStringLiteral("INSERT INTO CalendarPublished (RowKey, Href, ETag) VALUES (?, ?, ?)"),
            { key, where.href, where.etag });
}

void PublishStore::forget(const QString &key)
{
    run(m_db, QStringLiteral("DELETE FROM CalendarPublished WHERE RowKey = ?"), { key });
}

std::optional<Appointment> PublishStore::booking(const QString &key) const
{
    return AppointmentStore(m_db).findByKey(key);
}

std::optional<PublishStore::Resource> PublishStore::resource(int number) const
{
    // The booking's resource number is matched against MekKey. Where several rows share it, the
    // lowest id wins; no row gives none.
    QSqlQuery q
        = run(m_db, QStringLiteral("SELECT id, Navn FROM Res WHERE MekKey = ? ORDER BY id"), { number });
    if (!q.next())
        return std::nullopt;
    return Resource { q.value(0).toLongLong(), q.value(1).toString() };
}

PublishStore::State PublishStore::state() const
{
    QSqlQuery q = run(m_db, QStringLiteral("SELECT LastSent, LastError FROM CalendarPublisher WHERE id = 1"));
    // A missing row leaves the defaults: an invalid time, shown as never sent, and no error.
    State s;
    if (q.next()) {
        s.lastSentUtc = QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs);
        s.error = q.value(1).toString();
    }
    return s;
}

void PublishStore::setSent(const QDateTime &nowUtc)
{
    // A success clears the last error.
    run(m_db, QStringLiteral("UPDATE CalendarPublisher SET LastSent = ?, LastError = NULL WHERE id = 1"),
        { timeText(nowUtc) });
}

void PublishStore::setError(const QString &error)
{
    // LastSent is left as it is, so the time of the last success stays visible next to the error.
    run(m_db, QStringLiteral("UPDATE CalendarPublisher SET LastError = ? WHERE id = 1"), { error });
}
