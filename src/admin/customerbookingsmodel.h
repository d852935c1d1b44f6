/*
 * Declares the table model behind the register's bookings list, with three display columns named
 * by the Column enum. setBookings feeds the rows whole, and setTexts gives the captions and
 * formats. bookingAt returns the stored appointment of a row, so a double-click can be traced back
 * to its booking. noShows counts the rows whose status is a no-show.
 */
#pragma once

#include "data/appointment.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <functional>

struct RegionalSettings;

// One customer's bookings, past and coming, by start: date and times, heading, status. Coming
// ones (from `now` on) show in bold.
class CustomerBookingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        TimeColumn,
        HeadingColumn,
        StatusColumn,
        // ColumnCount is the number of columns, not a column; new columns go before it.
        ColumnCount
    };

    explicit CustomerBookingsModel(QObject *parent = nullptr);

    void setBookings(const QList<Appointment> &bookings, const QDateTime &now);
    void setTexts(const std::function<QString(int)> &texts, const RegionalSettings &regional);
    const Appointment &bookingAt(int row) const { return m_bookings.at(row); }
    int noShows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Appointment> m_bookings;
    QDateTime m_now;
    std::function<QString(int)> m_texts;
    QString m_dateFormat;
    QString m_timeFormat;
};
