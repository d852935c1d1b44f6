#include "plannerdata.h"

#include "data/appointmentstore.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "schedule/dayschedulefeed.h"

PlannerData::PlannerData(PlannerGrid *grid)
    : m_feed(std::make_unique<DayScheduleFeed>(grid))
{
    m_feed->setObjectName(QStringLiteral("dbDayScr"));
}

PlannerData::~PlannerData() = default;

void PlannerData::open()
{
    const QSqlDatabase db = m_connection.database();
    m_appointments = std::make_unique<AppointmentStore>(db);
    m_resources = std::make_unique<ResourceStore>(db);
    m_resourceList = std::make_unique<ResourceListModel>(db);
    m_feed->setDatabase(db);
}

ResourceFacts PlannerData::readResourceFacts() const
{
    const ResourceBounds bounds = m_resources->bounds();
    ResourceFacts facts = listedResourceFacts();
    facts.lowestResource = bounds.lowestResource;
    facts.highestResource = bounds.highestResource;
    return facts;
}

ResourceFacts PlannerData::listedResourceFacts() const
{
    ResourceFacts facts;
    facts.count = m_resourceList->count();
    facts.hasSystemResource = m_resourceList->rowOfResourceNumber(0) >= 0;
    return facts;
}
