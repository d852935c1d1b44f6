#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Which booking each event of an imported calendar file became, so that importing the file
// again changes those bookings instead of adding them twice: the table CalendarImports, from
// UID and occurrence (importedbooking.h) to KEYFIELD, with the fingerprint of the row as the
// import last wrote it (bookingFingerprint), which tells a booking changed in the planner since.
// Made by the first import that writes; a database that never imports has none.
// Every method throws MirvoError with the database's text.
class ImportMap
{
public:
    struct Entry
    {
        QString key;
        QString written;
    };

    explicit ImportMap(QSqlDatabase db);

    // Reads every entry; none when the table does not exist yet.
    void load();
    std::optional<Entry> find(const QString &uid, const QString &occurrence) const;

    // Makes the table when missing (inside the import's transaction).
    void ensureTable();
    void insert(const QString &uid, const QString &occurrence, const Entry &entry);
    void update(const QString &uid, const QString &occurrence, const QString &written);

private:
    static QString id(const QString &uid, const QString &occurrence);

    QSqlDatabase m_db;
    QHash<QString, Entry> m_entries;
};
