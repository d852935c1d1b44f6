/*
 * Table model over one customer's bookings, held as a copy together with the moment `now` that
 * splits coming bookings from past ones. setBookings and setTexts each reset the whole model, so
 * views query every cell and header again. setTexts also takes the short date and time formats
 * from the regional settings. data builds the time column from those formats, picks the status
 * caption as an offset from CustomerText::Booked, and answers the font role with bold for starts
 * at or after now.
 */
#include "customerbookingsmodel.h"

#include "data/customertexts.h"
#include "platform/regionalsettings.h"

#include <QFont>

CustomerBookingsModel::CustomerBookingsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void CustomerBookingsModel::setBookings(const QList<Appointment> &bookings, const QDateTime &now)
{
    beginResetModel();
    m_bookings = bookings;
    m_now = now;
    endResetModel();
}

void CustomerBookingsModel::setTexts(
    const std::function<QString(int)> &texts, const RegionalSettings &regional)
{
    beginResetModel();
    m_texts = texts;
    m_dateFormat = regional.shortDateFormat;
    m_timeFormat = regional.shortTimeFormat;
    endResetModel();
}

int CustomerBookingsModel::noShows() const
{
    int count = 0;
    for (const Appointment &a : m_bookings)
        count += a.details && a.details->status == BookingStatus::NoShow ? 1 : 0;
    return count;
}

int CustomerBookingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bookings.size());
}

int CustomerBookingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerBookingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Appointment &a = m_bookings.at(index.row());
    // The font role is answered before the display-role check, so every column of a coming booking
    // is bold. A booking starting exactly at now counts as coming.
    if (role == Qt::FontRole && a.start >= m_now) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn:
        // With time format hh:mm, a booking from 09:00 to 09:30 reads as its start date, a space,
        // then 09:00-09:30. The end's date is never shown, so a booking past midnight shows only
        // its end time.
        return a.start.date().toString(m_dateFormat) + QLatin1Char(' ')
            + a.start.time().toString(m_timeFormat) + QLatin1Char('-') + a.end.time().toString(m_timeFormat);
    case HeadingColumn:
        return a.heading;
    case StatusColumn:
        // Status captions are numbered consecutively from CustomerText::Booked in BookingStatus
        // order. Without a text function the column is empty.
        return m_texts ? m_texts(CustomerText::Booked + int(a.details.value_or(BookingDetails()).status))
                       : QString();
    }
    return {};
}

QVariant CustomerBookingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // No headers are given until setTexts has supplied a text function.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_texts)
        return {};
    // Indexed by section, in Column order.
    const int numbers[] = { CustomerText::Bookings, 23 /* "Overskrift" */, CustomerText::StatusLabel };
    // The status column borrows the dialog's label, without the label's colon.
    QString heading = m_texts(numbers[section]);
    if (heading.endsWith(QLatin1Char(':')))
        heading.chop(1);
    return heading;
}
