#pragma once

#include "appointments/conflictquestion.h"
#include "data/changelogreader.h"
#include "platform/regionalsettings.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QTimer>
#include <optional>

// The record of changes as the history window lists it: newest first, read a page at a time as
// the view scrolls. Where the filter is matched row by row (a resource or a text), the record is
// read a stretch at a time from the event loop, the rows found showing as they come, so the
// window answers all the while however rare the match.
class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        TimeColumn,
        WorkstationColumn,
        UserColumn,
        ChangeColumn,
        BeforeColumn,
        AfterColumn,
        ColumnCount
    };

    static constexpr int pageSize = 200;

    // Times and versions in the formats of `regional`, words from `texts`.
    HistoryModel(
        QSqlDatabase db, const RegionalSettings &regional, TextLookup texts, QObject *parent = nullptr);

    // Forgets the rows and reads the newest that pass `filter`. Throws MirvoError.
    void open(const ChangeLogFilter &filter);
    const ChangeLogFilter &filter() const { return m_filter; }
    void setTextLookup(TextLookup texts) { m_texts = std::move(texts); }

    const ChangeRecord &recordAt(int row) const { return m_rows.at(row); }
    // Whether a page is being read from the event loop.
    bool isReading() const { return m_reading; }
    // Whether every record that passes the filter is listed.
    bool atEnd() const { return m_atEnd; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    // Views call this while painting: a failed read ends the reading and is told by fetchFailed.
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

signals:
    // A page was read to its end, or the record ran out.
    void readingFinished();
    void fetchFailed(const QString &text);

private:
    void append(const QList<ChangeRecord> &records);
    // Reads one piece; from the timer while a page is read row by row. Throws MirvoError.
    void readPiece();
    void readOnFromTimer();
    void startReading();

    QSqlDatabase m_db;
    RegionalSettings m_regional;
    TextLookup m_texts;
    ChangeLogFilter m_filter;
    std::optional<ChangeLogReader> m_reader;
    std::optional<ChangeLogPosition> m_next;
    QList<ChangeRecord> m_rows;
    bool m_atEnd = true;
    bool m_reading = false;
    int m_wanted = 0; // the rows the page being read ends at
    QTimer m_readOn;
};
