#pragma once

#include "changerecord.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the history is narrowed to. Dates are this machine's calendar days, both ends included
// (an invalid date leaves that end open).
struct ChangeLogFilter
{
    QDate from;
    QDate to;
    // Records of appointments of this resource (before or after the change), and of the
    // resource row itself.
    std::optional<int> resource;
    // Heading, text or resource name before or after, workstation or user hold it
    // (case-insensitive, taken literally).
    QString text;
    // The records of one appointment (its key) or resource row (its id).
    QString rowKey;

    bool operator==(const ChangeLogFilter &) const = default;
};

// Where a reading of the record stands: it goes on with the records older than this one.
struct ChangeLogPosition
{
    QDateTime utcTime;
    qint64 id = 0;
};

// The record of changes, newest first, read a piece at a time. Without a resource or a text, a
// piece is the next `limit` records of the date range (and key) through their index, as
// quick at a million records as at ten. A resource or a text is matched on a stretch of
// scanLength records at a time: a piece then costs the same wherever it lies, and a rare match
// on a large record takes many pieces, which the caller spreads out (HistoryModel does, so the
// window never holds).
class ChangeLogReader
{
public:
    static constexpr int scanLength = 1000;

    ChangeLogReader(QSqlDatabase db, ChangeLogFilter filter);

    struct Piece
    {
        QList<ChangeRecord> records;
        // Where the next piece starts; unchanged when nothing was read.
        std::optional<ChangeLogPosition> next;
        bool atEnd = false; // no older record is left to read
    };

    // The next piece after `after` (from the newest without it), of at most `limit` records.
    // Throws MirvoError.
    Piece read(const std::optional<ChangeLogPosition> &after, int limit) const;

    // Whether a piece may read far without finding: a resource or a text is matched row by row.
    bool scans() const;

    // Every record of one change, in the order written. Throws MirvoError.
    static QList<ChangeRecord> change(QSqlDatabase db, const QString &changeId);
    // Every record, in the order written. Throws MirvoError.
    static QList<ChangeRecord> all(QSqlDatabase db);

private:
    // The conditions on date range, key and position, with their values.
    QString window(const std::optional<ChangeLogPosition> &after, QVariantList &values) const;
    QString matching(QVariantList &values) const;

    QSqlDatabase m_db;
    ChangeLogFilter m_filter;
};
