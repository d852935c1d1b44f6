#pragma once

#include "schedule/plannerview.h"
#include "schedule/resourcemap.h"

#include <QList>

class DayScheduleFeed;
class PlannerGrid;
class QWidget;
class PlannerData;
struct MainMenu;

// Shows a PlannerView: the grid's layout, the feed's resource window and map, the ticks of the
// "&Vis" menu and the enabled state of the resource controls. It holds the one view the window
// shows; the feed and the grid are given their part of it here and nowhere else.
class ViewDisplay
{
public:
    // The resource names come from `data`'s resource list as last read.
    ViewDisplay(
        PlannerGrid *grid, const PlannerData &data, const MainMenu &menu, QList<QWidget *> resourceControls);

    const PlannerView &view() const { return m_view; }

    // Takes the step's view and shows it. The grid reads its appointments anew, once, when
    // what it shows changed or the step asks for it. A database error (MirvoError) while
    // reading leaves the view taken and the grid empty.
    void show(const ViewStep &step);

    // The view to start with, taken while the feed is still off: nothing is read yet.
    void start(const PlannerView &view);

    // Shows the ticks again, undoing the tick Qt set by itself on a click.
    void showTicks() const;

    // The feed off and on again: the grid reads anew.
    void rereadGrid();
    // The same window read again, where the feed is on, so that other copies' changes show.
    void reread();
    // The headings follow the resources' names as last read; reads nothing.
    void refreshNames();

private:
    void showControls();
    // The grid's layout, the feed's window and the map; the feed reads when it is on.
    void showLayout();
    ResourceMap resourceMap() const;

    PlannerView m_view;
    PlannerGrid *m_grid;
    DayScheduleFeed *m_feed;
    const MainMenu &m_menu;
    const PlannerData &m_data;
    QList<QWidget *> m_resourceControls;
};
