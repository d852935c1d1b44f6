#pragma once

#include "appointment.h"
#include "appointmentsearch.h"
#include "backgroundsearch.h"
#include "platform/regionalsettings.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// The appointment list: every appointment of the resources firstResource..lastResource, of every date,
// ordered by resource number and key, read-only; or the appointments a search finds. Rows are
// read a page at a time as a view scrolls (canFetchMore/fetchMore); each page is a finished
// statement, so no open cursor holds a lock that would keep other copies of the program from
// writing.
class AppointmentListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KeyColumn,
        StartColumn,
        EndColumn,
        SubjectColumn,
        NotesColumn,
        ColorColumn,
        ImageColumn,
        CaptionColumn,
        MekColumn,
        ColumnCount
    };

    static constexpr int pageSize = 256;

    // Date-times are shown in the short date and time formats of `regional`.
    AppointmentListModel(QSqlDatabase db, const RegionalSettings &regional, QObject *parent = nullptr);

    // Forgets the rows read so far and reads the first page of the new range; throws MirvoError.
    void reopen(int firstResource, int lastResource);
    int firstResource() const { return m_firstResource; }
    int lastResource() const { return m_lastResource; }
    // Lists the appointments of every resource that pass `filter`, by date and time, a page at a
    // time (AppointmentSearch) until reopen is called. The rows are read on a thread of their own
    // (BackgroundSearch) and come with answered(); until then the rows shown stay. A failed read
    // is told by fetchFailed, once until a search is answered again.
    void search(const AppointmentFilter &filter);
    // Where customers are in use: a last column `header` naming each row's customer, and the
    // search finding appointments by their customer too.
    void setCustomersShown(bool on, const QString &header);
    // Where customers are in use, whether cancelled bookings are listed; read anew from the
    // start (throws MirvoError).
    void setCancelledShown(bool on);
    bool isSearching() const { return m_filter.has_value(); }

    // What the search is reading and has not answered yet.
    enum class Reading
    {
        Nothing,
        FirstPage, // of a new search: the rows shown answer an older one
        NextPage
    };
    Reading reading() const { return m_reading; }
    // More rows follow those read, whether or not they are being read.
    bool hasMoreRows() const { return !m_atEnd; }
    // Shows no rows until the first page comes: those of an older search would mislead.
    void clearRows();
    // Stops the search's reading; its rows are never shown.
    void stopReading();

    QString keyAt(int row) const;
    const Appointment &appointmentAt(int row) const { return m_rows.at(row); }

    // After the appointment of this row was deleted: the row leaves the list. When the deletion
    // kept another workstation's version of it (`kept`), the row shows that version instead.
    void showRemoval(int row, const std::optional<Appointment> &kept);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    // Views call this while painting, where an exception cannot be let through: a failed read
    // ends the fetching and is reported by fetchFailed.
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

signals:
    void fetchFailed(const QString &text);
    // The search's reading ended: its rows came (the first page by a reset, a next page as
    // inserted rows), or it failed, which fetchFailed then tells.
    void answered();

private:
    void resetWithFirstPage(const std::function<void()> &prepare);
    void resetRows(const QList<Appointment> &rows);
    QList<Appointment> readPage() const;
    void askSearch(const std::optional<Appointment> &after, Reading reading);
    void takeAnswer(const QList<Appointment> &rows);
    void takeFailure(const QString &text);
    void appendPage(const QList<Appointment> &page);
    QString dateTimeText(const QDateTime &value) const;
    void readCustomers(const QList<Appointment> &page);

    QSqlDatabase m_db;
    RegionalSettings m_regional;
    QList<Appointment> m_rows;
    int m_firstResource = 0;
    int m_lastResource = -1;
    bool m_atEnd = true;
    // The sort position of the last row read; the next page starts after it.
    bool m_hasLast = false;
    int m_lastReadResource = 0;
    QString m_lastKey;
    std::optional<AppointmentFilter> m_filter;
    BackgroundSearch *m_searcher = nullptr; // made at the first search
    Reading m_reading = Reading::Nothing;
    bool m_failing = false; // the last search failed, and that was told
    bool m_customersShown = false;
    bool m_cancelledShown = true;
    QString m_customerHeader;
    QHash<QString, QString> m_customers; // by key: the linked customer as customerLabel names them
};
