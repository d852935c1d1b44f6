#pragma once

#include "data/connection.h"
#include "schedule/plannerview.h"

#include <memory>

class AppointmentStore;
class DayScheduleFeed;
class PlannerGrid;
class ResourceListModel;
class ResourceStore;

// The connection and every object of the main window that works on it: the stores, the
// resource list behind the picker, and the grid's item feed. The connection goes last, after
// everything that holds it.
class PlannerData
{
public:
    // The feed fills `grid`; it reads nothing until the connection is open and the data made.
    explicit PlannerData(PlannerGrid *grid);
    ~PlannerData();
    PlannerData(const PlannerData &) = delete;
    PlannerData &operator=(const PlannerData &) = delete;

    Connection &connection() { return m_connection; }
    const Connection &connection() const { return m_connection; }

    // Makes the stores and the resource list on the open connection and gives it to the feed.
    void open();

    AppointmentStore &appointments() const { return *m_appointments; }
    ResourceStore &resources() const { return *m_resources; }
    ResourceListModel *resourceList() const { return m_resourceList.get(); }
    DayScheduleFeed *feed() const { return m_feed.get(); }

    // What the view commands need of the resources: the bounds are read from the database
    // (throws MirvoError), the count from the resource list as last read.
    ResourceFacts readResourceFacts() const;
    // The same from the resource list alone, without the bounds; reads nothing.
    ResourceFacts listedResourceFacts() const;

private:
    Connection m_connection;
    std::unique_ptr<AppointmentStore> m_appointments;
    std::unique_ptr<ResourceStore> m_resources;
    std::unique_ptr<ResourceListModel> m_resourceList;
    std::unique_ptr<DayScheduleFeed> m_feed;
};
