#include "dayschedulefeed.h"

#include "data/schedulerange.h"
#include "plannergrid.h"
#include "platform/messages.h"
#include "platform/wallclock.h"

DayScheduleFeed::DayScheduleFeed(PlannerGrid *grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{
    // The grid's own day buttons change its view too, so a failed read is reported here.
    connect(grid, &PlannerGrid::viewChanged, this, Messages::guard([this] {
        if (m_active)
            reread();
    }));
}

void DayScheduleFeed::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

void DayScheduleFeed::setResourceWindow(int firstResource, int lastResource)
{
    if (firstResource == m_firstResource && lastResource == m_lastResource)
        return;
    m_firstResource = firstResource;
    m_lastResource = lastResource;
    if (m_active)
        reread();
}

void DayScheduleFeed::setResourceMap(const ResourceMap &map)
{
    m_map = map;
    if (m_grid)
        m_grid->setResourceMap(map);
}

void DayScheduleFeed::setActive(bool active)
{
    m_active = active;
    if (m_grid)
        m_grid->clearItems();
    if (active)
        reread();
}

void DayScheduleFeed::reread()
{
    if (!m_grid)
        return;
    m_grid->clearItems();
    m_grid->setResourceMap(m_map);
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    const QDateTime from = wallClock(m_grid->day(), QTime(0, 0));
    const QDateTime to = from.addDays(m_grid->numberOfDays());
    std::vector<Appointment> rows = readScheduleRange(m_db, m_firstResource, m_lastResource, from, to);
    std::vector<AppointmentItem> items;
    items.reserve(rows.size());
    for (Appointment &row : rows)
        items.push_back(appointmentItem(std::move(row)));
    m_grid->setItems(std::move(items));
    emit itemsRead();
}
