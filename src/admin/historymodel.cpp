/*
 * Table model over change-log records, read in pieces of pageSize through a ChangeLogReader, with
 * each piece resuming from the position the previous one returned. open replaces the reader and
 * the rows. When the reader scans, reading runs in zero-interval timer steps until pageSize more
 * rows have arrived or the log ends; otherwise one piece is read at once. canFetchMore and
 * fetchMore let a view ask for more while scrolling, and are refused while a timed read runs.
 * Timed reads and fetches report their failures through fetchFailed, and each ends with
 * readingFinished.
 */
#include "historymodel.h"

#include "historytext.h"
#include "platform/errors.h"
#include "platform/waitcancelled.h"

HistoryModel::HistoryModel(
    QSqlDatabase db, const RegionalSettings &regional, TextLookup texts, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_regional(regional)
    , m_texts(std::move(texts))
{
    // A single-shot, zero-interval timer runs each piece from the event loop, so a scan spread
    // over several pieces returns to the event loop between them.
    m_readOn.setSingleShot(true);
    m_readOn.setInterval(0);
    connect(&m_readOn, &QTimer::timeout, this, &HistoryModel::readOnFromTimer);
}

void HistoryModel::open(const ChangeLogFilter &filter)
{
    // Stops a timed read of the previous filter before its reader is replaced.
    m_readOn.stop();
    beginResetModel();
    m_rows.clear();
    m_filter = filter;
    m_reader.emplace(m_db, filter);
    m_next.reset();
    m_atEnd = false;
    m_reading = false;
    endResetModel();
    if (m_reader->scans()) {
        startReading();
        return;
    }
    // A failure on this first direct read marks the end, so no more is offered, and is rethrown to
    // open's caller. readingFinished is then not emitted.
    try {
        readPiece();
    } catch (...) {
        m_atEnd = true;
        throw;
    }
    emit readingFinished();
}

void HistoryModel::startReading()
{
    // The target is one page beyond the current rows: from 0 rows it reads until at least pageSize
    // rows are in.
    m_wanted = rowCount() + pageSize;
    m_reading = true;
    m_readOn.start();
}

void HistoryModel::readPiece()
{
    // open resets m_next, so the first piece after open starts without a position.
    const ChangeLogReader::Piece piece = m_reader->read(m_next, pageSize);
    m_next = piece.next;
    m_atEnd = piece.atEnd;
    append(piece.records);
}

void HistoryModel::readOnFromTimer()
{
    try {
        readPiece();
    } catch (const WaitCancelled &) {
        // The user chose not to wait; opening the history again reads it anew.
        m_atEnd = true;
    } catch (const MirvoError &e) {
        m_atEnd = true;
        m_reading = false;
        emit fetchFailed(e.message());
        emit readingFinished();
        return;
    }
    // A piece can bring fewer rows than pageSize, so the timer restarts until the target is
    // reached or the log ends.
    if (!m_atEnd && rowCount() < m_wanted) {
        m_readOn.start();
        return;
    }
    m_reading = false;
    emit readingFinished();
}

void HistoryModel::append(const QList<ChangeRecord> &records)
{
    // Empty pieces are skipped because beginInsertRows needs last >= first.
    if (records.isEmpty())
        return;
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(records.size()) - 1);
    m_rows.append(records);
    endInsertRows();
}

bool HistoryModel::canFetchMore(const QModelIndex &parent) const
{
    // m_reading blocks a second read while a timed read runs. Before open there is no reader and
    // nothing to fetch.
    return !parent.isValid() && !m_atEnd && !m_reading && m_reader.has_value();
}

void HistoryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_reader->scans()) {
        startReading();
        return;
    }
    try {
        readPiece();
    } catch (const WaitCancelled &) {
        m_atEnd = true;
    } catch (const MirvoError &e) {
        m_atEnd = true;
        emit fetchFailed(e.message());
    }
    // A direct fetch emits readingFinished whether it read, was cancelled or failed.
    emit readingFinished();
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ChangeRecord &r = m_rows.at(index.row());
    // The before and after columns give that version's appointment notes, trimmed, as their
    // tooltip, and none when the version has no appointment.
    if (role == Qt::ToolTipRole && (index.column() == BeforeColumn || index.column() == AfterColumn)) {
        const std::optional<Appointment> a
            = index.column() == AfterColumn ? r.appointmentAfter() : r.appointmentBefore();
        return a ? QVariant(a->notes.trimmed()) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    const auto orUnknown
        = [this](const QString &text) { return text.isEmpty() ? m_texts(HistoryText::Unknown) : text; };
    switch (index.column()) {
    case TimeColumn:
        return m_regional.formatShortDate(r.localTime.date()) + QLatin1Char(' ')
            + r.localTime.time().toString(QStringLiteral("HH%1mm%1ss").arg(m_regional.timeSeparator));
    case WorkstationColumn:
        return orUnknown(r.workstation);
    case UserColumn:
        return orUnknown(r.user);
    case ChangeColumn:
        return m_texts(changeKindText(r));
    case BeforeColumn:
        return versionText(r, false, m_regional, m_texts);
    case AfterColumn:
        return versionText(r, true, m_regional, m_texts);
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles are numbered consecutively from TimeTitle in column order.
    return m_texts(HistoryText::TimeTitle + section);
}
