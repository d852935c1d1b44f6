/*
 * Backs the appointment list in two modes: a resource range, read page by page with keyset SQL in
 * readPage, or a search, whose pages come from BackgroundSearch through takeAnswer and
 * takeFailure. m_reading records which search page is awaited, and canFetchMore refuses while one
 * is, so no page is asked twice. When customers are shown, each page's customer labels are read
 * into m_customers beside the rows. Every reset path calls endResetModel before letting an
 * exception through, so a view is never left in a reset.
 */
#include "appointmentlistmodel.h"

#include "bookingdetailsstore.h"
#include "platform/errors.h"
#include "platform/waitcancelled.h"
#include "sqlerror.h"
#include "sqlvalues.h"

#include <QSqlQuery>
#include <utility>

AppointmentListModel::AppointmentListModel(QSqlDatabase db, const RegionalSettings &regional, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_regional(regional)
{ }

void AppointmentListModel::reopen(int firstResource, int lastResource)
{
    // Cancels any awaited search page and clears m_reading, so fetching is allowed again once the
    // range's first page is read.
    stopReading();
    resetWithFirstPage([&] {
        // Without a filter, fetchMore reads further pages with readPage instead of asking the
        // background search.
        m_filter.reset();
        m_firstResource = firstResource;
        m_lastResource = lastResource;
        m_lastKey.clear();
    });
}

void AppointmentListModel::setCustomersShown(bool on, const QString &header)
{
    if (on == m_customersShown && header == m_customerHeader)
        return;
    beginResetModel();
    m_customersShown = on;
    m_customerHeader = header;
    m_customers.clear();
    if (on) {
        try {
            // Labels are read for every row already held; on failure the reset is still ended
            // before the error goes on.
            readCustomers(m_rows);
        } catch (...) {
            endResetModel();
            throw;
        }
    }
    endResetModel();
}

void AppointmentListModel::setCancelledShown(bool on)
{
    if (on == m_cancelledShown)
        return;
    m_cancelledShown = on;
    // The cancelled rule changes which rows qualify, so the current search runs again or the range
    // is read anew from its start.
    if (m_filter)
        search(*m_filter);
    else
        reopen(m_firstResource, m_lastResource);
}

void AppointmentListModel::search(const AppointmentFilter &filter)
{
    m_filter = filter;
    m_filter->customers = m_customersShown;
    // Without customers, cancelled bookings are always listed.
    m_filter->cancelled = m_cancelledShown || !m_customersShown;
    askSearch(std::nullopt, Reading::FirstPage);
}

void AppointmentListModel::askSearch(const std::optional<Appointment> &after, Reading reading)
{
    if (!m_searcher) {
        m_searcher = new BackgroundSearch(m_db.connectionName(), this);
        connect(m_searcher, &BackgroundSearch::answered, this, &AppointmentListModel::takeAnswer);
        connect(m_searcher, &BackgroundSearch::failed, this, &AppointmentListModel::takeFailure);
    }
    m_reading = reading;
    m_searcher->request(*m_filter, after, pageSize);
}

void AppointmentListModel::takeAnswer(const QList<Appointment> &rows)
{
    m_failing = false;
    // Clearing m_reading here lets canFetchMore ask for the next page.
    const Reading read = std::exchange(m_reading, Reading::Nothing);
    if (read == Reading::FirstPage) {
        resetRows(rows);
    } else if (rows.isEmpty()) {
        m_atEnd = true;
    } else {
        // With 256 rows held and 10 arriving, rows 256 to 265 are inserted.
        beginInsertRows(QModelIndex(), rowCount(), rowCount() + static_cast<int>(rows.size()) - 1);
        appendPage(rows);
        endInsertRows();
    }
    emit answered();
}

void AppointmentListModel::takeFailure(const QString &text)
{
    // Rows read for an older search answer nothing now; the rows of this one end here.
    if (std::exchange(m_reading, Reading::Nothing) == Reading::FirstPage)
        resetRows({});
    m_atEnd = true;
    emit answered();
    // Typing on while the database is away fails at every letter: told once, until a search
    // is answered again.
    if (!std::exchange(m_failing, true))
        emit fetchFailed(text);
}

void AppointmentListModel::clearRows()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_customers.clear();
    endResetModel();
}

void AppointmentListModel::stopReading()
{
    if (m_searcher)
        m_searcher->cancel();
    // A first page that never comes leaves the older rows standing: none may be taken for it.
    if (std::exchange(m_reading, Reading::Nothing) == Reading::FirstPage)
        resetRows({});
}

void AppointmentListModel::resetRows(const QList<Appointment> &rows)
{
    beginResetModel();
    m_rows.clear();
    m_customers.clear();
    m_hasLast = false;
    appendPage(rows);
    endResetModel();
}

void AppointmentListModel::resetWithFirstPage(const std::function<void()> &prepare)
{
    beginResetModel();
    m_rows.clear();
    m_customers.clear();
    m_hasLast = false;
    m_atEnd = false;
    // A failed read still ends the reset, with nothing more to fetch.
    try {
        // prepare runs inside the reset, so the new range is set while no rows are shown.
        prepare();
        appendPage(readPage());
    } catch (...) {
        m_atEnd = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

QList<Appointment> AppointmentListModel::readPage() const
{
    // Keyset paging on (MEK, KEYFIELD): each page starts in the index right after the last row
    // read, so a page costs the same wherever it lies. Both engines accept the row comparison.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString columns = appointmentColumns();
    const bool hideCancelled = m_customersShown && !m_cancelledShown;
    const QString without = hideCancelled ? QStringLiteral(" AND ") + withoutCancelled() : QString();
    // After a page ending at resource 3, key "K9", the next one asks (MEK, KEYFIELD) > (3, 'K9');
    // the lower resource bound is not needed, since every later row sorts after the last one read.
    if (m_hasLast) {
        prepareStatement(q,
            QStringLiteral("SELECT %1 FROM Schedules WHERE MEK <= ? AND (MEK, KEYFIELD) > (?, ?)%2 "
                           "ORDER BY MEK, KEYFIELD LIMIT ?")
                .arg(columns, without));
        q.addBindValue(m_lastResource);
        q.addBindValue(m_lastReadResource);
        q.addBindValue(m_lastKey);
    } else {
        prepareStatement(q,
            QStringLiteral(
                "SELECT %1 FROM Schedules WHERE MEK >= ? AND MEK <= ?%2 ORDER BY MEK, KEYFIELD LIMIT ?")
                .arg(columns, without));
        q.addBindValue(m_firstResource);
        q.addBindValue(m_lastResource);
    }
    // Bound after the range values because withoutCancelled() follows them in the statement; the
    // limit is always bound last.
    if (hideCancelled)
        q.addBindValue(int(BookingStatus::Cancelled));
    q.addBindValue(pageSize);
    execOrThrow(q);
    QList<Appointment> page;
    page.reserve(pageSize);
    while (q.next())
        page.append(appointmentFromQuery(q));
    return page;
}

void AppointmentListModel::appendPage(const QList<Appointment> &page)
{
    // A short page ends fetching. A page of exactly pageSize leaves more to fetch, and the next
    // read may come back empty.
    m_atEnd = page.size() < pageSize;
    if (page.isEmpty())
        return;
    // Keeps the sort position of the page's last row for the next keyset read.
    m_hasLast = true;
    m_lastReadResource = page.last().resource;
    m_lastKey = page.last().key;
    m_rows.append(page);
    if (!m_customersShown)
        return;
    // The rows stand without their customers rather than not at all.
    try {
        readCustomers(page);
    } catch (const MirvoError &e) {
        emit fetchFailed(e.message());
    }
}

void AppointmentListModel::readCustomers(const QList<Appointment> &page)
{
    QStringList keys;
    for (const Appointment &a : page)
        keys << a.key;
    // Rows without a linked customer get no entry and show an empty cell.
    const QHash<QString, Customer> found = BookingDetailsStore(m_db).customersOf(keys);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        m_customers.insert(it.key(), customerLabel(it.value()));
}

bool AppointmentListModel::canFetchMore(const QModelIndex &parent) const
{
    // No fetch while a search page is awaited, or once the end is reached.
    return !parent.isValid() && !m_atEnd && m_reading == Reading::Nothing;
}

void AppointmentListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_filter) {
        // The answer comes later through takeAnswer; the search continues after the last row held,
        // or from the start when none is held.
        askSearch(m_rows.isEmpty() ? std::nullopt : std::optional(m_rows.last()), Reading::NextPage);
        return;
    }
    QList<Appointment> page;
    try {
        page = readPage();
    } catch (const WaitCancelled &) {
        // The user chose not to wait for the rest; opening the list again reads it anew.
        m_atEnd = true;
        return;
    } catch (const MirvoError &e) {
        m_atEnd = true;
        emit fetchFailed(e.message());
        return;
    }
    // An empty page ends fetching without inserting rows.
    if (page.isEmpty()) {
        m_atEnd = true;
        return;
    }
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + static_cast<int>(page.size()) - 1);
    appendPage(page);
    endInsertRows();
}

QString AppointmentListModel::keyAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(row).key : QString();
}

void AppointmentListModel::showRemoval(int row, const std::optional<Appointment> &kept)
{
    if (row < 0 || row >= rowCount())
        return;
    if (kept) {
        // The row stays in place and shows the version another workstation kept.
        m_rows[row] = *kept;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    endRemoveRows();
}

int AppointmentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AppointmentListModel::columnCount(const QModelIndex &parent) const
{
    // The customer column is added last, at index ColumnCount.
    return parent.isValid() ? 0 : ColumnCount + (m_customersShown ? 1 : 0);
}

QString AppointmentListModel::dateTimeText(const QDateTime &value) const
{
    // The zero date-time stands for no value and shows as an empty cell.
    if (value == zeroDateTime())
        return {};
    return m_regional.formatShortDate(value.date()) + QLatin1Char(' ')
        + m_regional.formatShortTime(value.time());
}

QVariant AppointmentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const Appointment &a = m_rows.at(index.row());
    switch (index.column()) {
    case KeyColumn:
        return a.key;
    case StartColumn:
        return dateTimeText(a.start);
    case EndColumn:
        return dateTimeText(a.end);
    case SubjectColumn:
        return a.heading;
    case NotesColumn:
        return a.notes;
    case ColorColumn:
        return a.colour;
    case ImageColumn:
        return a.image;
    case CaptionColumn:
        return a.caption;
    case MekColumn:
        return a.resource;
    // The ColumnCount value indexes the customer column, which exists only when customers are
    // shown.
    case ColumnCount:
        return m_customers.value(a.key);
    default:
        return {};
    }
}

QVariant AppointmentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[ColumnCount]
        = { "KEYFIELD", "STARTTIME", "ENDTIME", "SUBJECT", "NOTES", "COLOR", "IMAGE", "CAPTION", "MEK" };
    // Checked before the range test below, which would otherwise pass the customer column's
    // section to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == ColumnCount
        && m_customersShown)
        return m_customerHeader;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(titles[section]);
}
