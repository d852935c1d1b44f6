#include "dayschedulefeed.h"

#include "data/schedulerange.h"
#include "plannergrid.h"
#include "platform/wallclock.h"

DayScheduleFeed::DayScheduleFeed(PlannerGrid *grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{ }

void DayScheduleFeed::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

void DayScheduleFeed::read(const PlannerView &view)
{
    if (!m_grid)
        return;
    m_grid->clearItems();
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    const QDateTime from = wallClock(view.day, QTime(0, 0));
    const QDateTime to = from.addDays(view.numberOfDays);
    std::vector<Appointment> rows = readScheduleRange(m_db, view.firstResource, view.lastResource, from, to);
    std::vector<AppointmentItem> items;
    items.reserve(rows.size());
    for (Appointment &row : rows)
        items.push_back(appointmentItem(std::move(row)));
    m_grid->setItems(std::move(items));
    emit itemsRead();
}
