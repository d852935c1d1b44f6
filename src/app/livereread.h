#pragma once

#include <memory>

class LiveRefresh;
class PlannerData;
class PlannerGrid;
class ViewDisplay;

// Other workstations' changes in shared use: the resources and the grid read anew by
// themselves (LiveRefresh), keeping the user's place, whenever nothing stands in the way.
class LiveReread
{
public:
    LiveReread(ViewDisplay &display, PlannerData &data, PlannerGrid *grid);
    ~LiveReread();

    // Starts or stops watching the database; on while it watches, it keeps its watcher.
    // Starting throws MirvoError when the database refuses.
    void setOn(bool on);
    LiveRefresh *liveRefresh() const { return m_liveRefresh.get(); }

    bool canReread() const;
    void reread();

private:
    ViewDisplay &m_display;
    PlannerData &m_data;
    PlannerGrid *m_grid;
    std::unique_ptr<LiveRefresh> m_liveRefresh;
};
