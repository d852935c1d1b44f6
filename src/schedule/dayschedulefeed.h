#pragma once

#include "appointmentitem.h"
#include "plannerview.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

class PlannerGrid;

// The grid's item feed: reads the appointments of a view's resource window that overlap the
// days it shows and hands them to the grid as items. It holds no view of its own: whoever
// shows the view says when to read it, and every complete read ends in itemsRead().
class DayScheduleFeed : public QObject
{
    Q_OBJECT

public:
    explicit DayScheduleFeed(PlannerGrid *grid, QObject *parent = nullptr);

    void setDatabase(const QSqlDatabase &db);
    // What is added to the items of every read before the grid gets them (the occurrences of
    // repeating bookings described); none adds nothing.
    void setItemDescriber(std::function<void(std::vector<AppointmentItem> &)> describe)
    {
        m_describe = std::move(describe);
    }
    // Whether the items carry their bookings' details (customer, kind, status), read from the
    // customer tables, which must then be there. Off: that table is not read.
    void setReadsBookingDetails(bool on) { m_readsDetails = on; }

    // Fills the grid with the appointments of `view`: resources firstResource..lastResource,
    // numberOfDays days from its day. Nothing is read before there is a database. Database
    // errors propagate as MirvoError. A failed read never leaves days looking free: the grid
    // keeps the items it showed for the same days and resources, or none for others, and
    // shows a notice that they could not be read until a read succeeds.
    void read(const PlannerView &view);

signals:
    void itemsRead();

private:
    // What one read covered: the days and the resources.
    struct ReadSpan
    {
        QDate day;
        int days = 0;
        int firstResource = 0;
        int lastResource = 0;
        bool operator==(const ReadSpan &) const = default;
    };

    QPointer<PlannerGrid> m_grid;
    std::optional<ReadSpan> m_shown; // the span whose items the grid shows
    QSqlDatabase m_db;
    std::function<void(std::vector<AppointmentItem> &)> m_describe;
    bool m_readsDetails = false;
};
