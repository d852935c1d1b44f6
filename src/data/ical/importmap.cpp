/*
 * Keeps the CalendarImports table and a copy of it in a hash keyed by UID and occurrence. load
 * fills the hash, find reads only from it, and insert and update write the row first and the hash
 * after, so a statement that throws leaves the hash as it was.
 */
#include "importmap.h"

#include "data/sqlerror.h"
#include "data/sqltext.h"
#include "platform/errors.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString table = QStringLiteral("CalendarImports");

bool hasTable(const QSqlDatabase &db)
{
    return db.tables().contains(table, Qt::CaseInsensitive);
}

} // namespace

ImportMap::ImportMap(QSqlDatabase db)
    : m_db(db)
{ }

QString ImportMap::id(const QString &uid, const QString &occurrence)
{
    // The NUL between the parts keeps apart pairs that would join to the same text, such as "ab"
    // with "c" and "a" with "bc".
    return uid + QChar(u'\0') + occurrence;
}

void ImportMap::load()
{
    // Cleared first, so a reload keeps no entries that the table no longer holds, and a missing
    // table leaves the hash empty.
    m_entries.clear();
    if (!hasTable(m_db))
        return;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT UID, OCCURRENCE, KEYFIELD, WRITTEN FROM CalendarImports"));
    while (q.next())
        m_entries.insert(id(q.value(0).toString(), q.value(1).toString()),
            { q.value(2).toString(), q.value(3).toString() });
}

std::optional<ImportMap::Entry> ImportMap::find(const QString &uid, const QString &occurrence) const
{
    const auto it = m_entries.constFind(id(uid, occurrence));
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void ImportMap::ensureTable()
{
    if (hasTable(m_db))
        return;
    QSqlQuery q(m_db);
    execOrThrow(q,
        QStringLiteral(
            "CREATE TABLE CalendarImports (UID TEXT NOT NULL, OCCURRENCE VARCHAR(40) NOT NULL, "
            "KEYFIELD VARCHAR(38) NOT NULL, WRITTEN VARCHAR(40) NOT NULL, PRIMARY KEY (UID, OCCURRENCE))"));
}

void ImportMap::insert(const QString &uid, const QString &occurrence, const Entry &entry)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "INSERT INTO CalendarImports (UID, OCCURRENCE, KEYFIELD, WRITTEN) VALUES (?, ?, ?, ?)"));
    q.addBindValue(toSqlText(uid));
    q.addBindValue(toSqlText(occurrence));
    q.addBindValue(entry.key);
    q.addBindValue(entry.written);
    execOrThrow(q);
    m_entries.insert(id(uid, occurrence), entry);
}

void ImportMap::update(const QString &uid, const QString &occurrence, const QString &written)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE CalendarImports SET WRITTEN = ? WHERE UID = ? AND OCCURRENCE = ?"));
    q.addBindValue(written);
    q.addBindValue(toSqlText(uid));
    q.addBindValue(toSqlText(occurrence));
    execOrThrow(q);
    m_entries[id(uid, occurrence)].written = written;
}
