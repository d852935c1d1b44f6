/*
 * Keeps the resource register (Res) numbered without gaps from 0 upward, and keeps the
 * appointments (Schedules) and, where they exist, the repeating bookings on the numbers of their
 * resources. The public writes that number or renumber open a Transaction with the stored context,
 * call lockRegister first, then read and write, and commit last. deleteAndRenumber and
 * restoreResource mirror each other: one removes number n and shifts everything above it down by
 * one, and the other shifts everything from n up by one and inserts at n.
 */
#include "resourcestore.h"

#include "appointmentstore.h"
#include "engine.h"
#include "seriestables.h"
#include "sqlerror.h"
#include "sqltext.h"
#include "transaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

ResourceStore::ResourceStore(QSqlDatabase db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{ }

ResourceBounds ResourceStore::bounds() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // MIN and MAX over Res always yield one row, and COALESCE turns an empty register into 0 and 0
    // rather than NULL.
    execOrThrow(q,
        QStringLiteral(
            "SELECT COALESCE(MIN(MekKey), 0) AS LowMek, COALESCE(MAX(MekKey), 0) AS HighMek FROM Res"));
    if (!q.next())
        return {};
    return { q.value(0).toInt(), q.value(1).toInt() };
}

std::optional<int> ResourceStore::readHighestResource() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT COALESCE(MAX(MekKey), 0) AS HighMek FROM Res"));
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

int ResourceStore::highestResource() const
{
    return readHighestResource().value_or(0);
}

int ResourceStore::nextResourceNumber() const
{
    const std::optional<int> high = readHighestResource();
    // Example: numbers 0..3 in use give 4, and an empty register reads as 0 and gives 1.
    return high ? *high + 1 : 0;
}

int ResourceStore::insertResource(const QString &name)
{
    // The number is taken and used in one statement, so two copies sharing the file cannot
    // hand out the same number; the transaction keeps others out until it is read back.
    return retryLostTransaction([&] {
        Transaction transaction(m_db, m_context);
        // Taken before the INSERT, so on PostgreSQL a second copy waits here instead of reading
        // the same MAX.
        lockRegister();
        QSqlQuery q(m_db);
        prepareStatement(q,
            QStringLiteral("INSERT INTO Res (MekKey, Navn) SELECT COALESCE(MAX(MekKey), 0) + 1, ? FROM Res"));
        q.addBindValue(toSqlText(name));
        execOrThrow(q);
        // Read back inside the same transaction and lock, so the highest number is the row just
        // inserted.
        const int number = highestResource();
        transaction.commit();
        return number;
    });
}

void ResourceStore::insertResourceAs(int number, const QString &name)
{
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("INSERT INTO Res (MekKey, Navn) VALUES (?, ?)"));
    q.addBindValue(number);
    q.addBindValue(toSqlText(name));
    execOnce(q, [&] { return hasResource(number); });
}

bool ResourceStore::hasResource(int number) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareStatement(q, QStringLiteral("SELECT 1 FROM Res WHERE MekKey = ?"));
    q.addBindValue(number);
    execOrThrow(q);
    return q.next();
}

void ResourceStore::insertSystemResource()
{
    // Number 0 is kept for System: restoreResource never places a resource below 1, and
    // deleteResourceRow never deletes number 0.
    insertResourceAs(0, QStringLiteral("System"));
}

void ResourceStore::addSystemResource()
{
    Transaction transaction(m_db, m_context);
    insertSystemResource();
    transaction.commit();
}

void ResourceStore::renameSystemResource(const QString &name)
{
    Transaction transaction(m_db, m_context);
    QSqlQuery q(m_db);
    prepareStatement(q, QStringLiteral("UPDATE Res SET Navn = ? WHERE id = 1"));
    q.addBindValue(toSqlText(name));
    execOrThrow(q);
    transaction.commit();
}

void ResourceStore::lockRegister()
{
    // SQLite's first write locks the whole file. PostgreSQL locks rows only, so two copies could
    // read the same highest number, or renumber while another adds: lock the register.
    if (!isPostgres(m_db))
        return;
    QSqlQuery q(m_db);
    // This mode conflicts with itself and with the row locks that INSERT, UPDATE and DELETE take,
    // so one copy at a time numbers or renumbers while plain reads go on, until the transaction
    // ends.
    execOrThrow(q, QStringLiteral("LOCK TABLE Res IN SHARE ROW EXCLUSIVE MODE"));
}

void ResourceStore::deleteResource(int n)
{
    retryLostTransaction([&] {
        Transaction transaction(m_db, m_context);
        lockRegister();
        deleteAndRenumber(n);
        transaction.commit();
    });
}

std::optional<int> ResourceStore::deleteResourceRow(int id)
{
    return retryLostTransaction([&]() -> std::optional<int> {
        Transaction transaction(m_db, m_context);
        lockRegister();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // The number is read under the lock, so it is the row's number now, not the one the caller
        // saw.
        prepareStatement(q, QStringLiteral("SELECT MekKey FROM Res WHERE id = ?"));
        q.addBindValue(id);
        execOrThrow(q);
        if (!q.next())
            return std::nullopt;
        const int n = q.value(0).toInt();
        q.finish();
        if (n == 0)
            return std::nullopt;
        deleteAndRenumber(n);
        transaction.commit();
        return n;
    });
}

std::optional<int> ResourceStore::restoreResource(
    const RecordedResource &resource, const QList<Appointment> &appointments)
{
    return retryLostTransaction([&]() -> std::optional<int> {
        Transaction transaction(m_db, m_context);
        lockRegister();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        prepareStatement(q, QStringLiteral("SELECT 1 FROM Res WHERE id = ?"));
        q.addBindValue(resource.id);
        execOrThrow(q);
        // A row with this id means the resource is back already; returning here skips the commit.
        if (q.next())
            return std::nullopt;
        q.finish();
        // Number 0 is the System resource's, whatever the record says.
        const int number = std::max(1, std::min(resource.number, highestResource() + 1));
        QStringList shifts { QStringLiteral("UPDATE Schedules SET MEK = MEK + 1 WHERE MEK >= ?"),
            QStringLiteral("UPDATE Res SET MekKey = MekKey + 1 WHERE MekKey >= ?") };
        // The higher resources' repeating bookings move up with them, as they moved down.
        if (hasSeriesTables(m_db))
            shifts << QStringLiteral("UPDATE ScheduleSeries SET MEK = MEK + 1 WHERE MEK >= ?");
        // The shifts run before the INSERT to free the number. Example: restoring at 2 with 0..3
        // present moves 2 and 3 to 3 and 4.
        for (const QString &statement : shifts) {
            prepareStatement(q, statement);
            q.addBindValue(number);
            execOrThrow(q);
        }
        prepareStatement(q, QStringLiteral("INSERT INTO Res (id, MekKey, Navn) VALUES (?, ?, ?)"));
        q.addBindValue(resource.id);
        q.addBindValue(number);
        q.addBindValue(toSqlText(resource.name));
        execOrThrow(q);
        AppointmentStore store(m_db);
        // Taken by value so its resource can be set to the number given now; appointments whose
        // key already exists are left alone.
        for (Appointment a : appointments) {
            if (store.findByKey(a.key))
                continue;
            a.resource = number;
            store.restore(a);
        }
        transaction.commit();
        return number;
    });
}

void ResourceStore::deleteAndRenumber(int n)
{
    QSqlQuery q(m_db);
    // The rows of n are deleted before the shifts run, because after the UPDATE number n would
    // hold the former n+1, and those rows would be deleted instead. Example: deleting 2 from 0..4
    // removes 2, and then 3 and 4 become 2 and 3.
    for (const char *statement : { "DELETE FROM Res WHERE MekKey = ?", "DELETE FROM Schedules WHERE MEK = ?",
             "UPDATE Schedules SET MEK = MEK - 1 WHERE MEK > ?",
             "UPDATE Res SET MekKey = MekKey - 1 WHERE MekKey > ?" }) {
        prepareStatement(q, QString::fromLatin1(statement));
        q.addBindValue(n);
        execOrThrow(q);
    }
    // The repeating bookings follow their resource: its series go with its appointments, and
    // the higher ones move down, or the next extension would book on the wrong resource.
    if (!hasSeriesTables(m_db))
        return;
    // The occurrences go first, because their subquery finds the series by MEK = n, and the next
    // statement removes those series.
    for (const char *statement : { "DELETE FROM ScheduleOccurrences WHERE SERIESKEY IN (SELECT SERIESKEY "
                                   "FROM ScheduleSeries WHERE MEK = ?)",
             "DELETE FROM ScheduleSeries WHERE MEK = ?",
             "UPDATE ScheduleSeries SET MEK = MEK - 1 WHERE MEK > ?" }) {
        q.prepare(QString::fromLatin1(statement));
        q.addBindValue(n);
        execOrThrow(q);
    }
}
