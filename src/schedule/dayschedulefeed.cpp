#include "dayschedulefeed.h"

#include "data/connectiontexts.h"
#include "data/schedulerange.h"
#include "plannergrid.h"
#include "platform/messages.h"
#include "platform/wallclock.h"

#include <QScopeGuard>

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
    if (m_grid) {
        m_grid->clearItems();
        m_grid->setUnreadNotice(QString());
    }
    m_shown.reset();
    if (active)
        reread();
}

DayScheduleFeed::ReadSpan DayScheduleFeed::currentSpan() const
{
    return { m_grid->day(), m_grid->numberOfDays(), m_firstResource, m_lastResource };
}

void DayScheduleFeed::reread()
{
    if (!m_grid)
        return;
    m_grid->setResourceMap(m_map);
    const ReadSpan span = currentSpan();
    if (!(m_shown == span)) {
        m_grid->clearItems();
        m_shown.reset();
    }
    if (!m_db.isValid())
        return;
    bool read = false;
    const auto unread = qScopeGuard([&] {
        if (!read)
            m_grid->setUnreadNotice(ConnectionTexts::text(ConnectionTexts::NotRead));
    });
    const QDateTime from = wallClock(span.day, QTime(0, 0));
    const QDateTime to = from.addDays(span.days);
    std::vector<Appointment> rows = readScheduleRange(m_db, m_firstResource, m_lastResource, from, to);
    read = true;
    std::vector<AppointmentItem> items;
    items.reserve(rows.size());
    for (Appointment &row : rows)
        items.push_back(appointmentItem(std::move(row)));
    // The selection goes with the items read before, as it does with a new span.
    m_grid->clearItems();
    m_grid->setItems(std::move(items));
    m_grid->setUnreadNotice(QString());
    m_shown = span;
    emit itemsRead();
}
