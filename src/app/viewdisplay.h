#pragma once

#include "schedule/plannerview.h"
#include "schedule/resourcemap.h"

#include <QList>

class DayScheduleFeed;
class PlannerGrid;
class QWidget;
class PlannerData;
struct MainMenu;

// Shows a PlannerView: the grid is given the whole view with its resource map at once and the
// feed reads it, the "&Vis" menu shows its ticks and the resource controls its enabled state.
// It holds the one view the window shows; the grid and the feed get it here and nowhere else,
// and every change of what the grid shows is read once.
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

    // The view to start with, shown before the window is: nothing is read yet.
    void start(const PlannerView &view);

    // Shows the ticks again, undoing the tick Qt set by itself on a click.
    void showTicks() const;

    // The grid reads its appointments anew, and from now on with every change of the view
    // (it reads nothing before this is first called, when the window first shows).
    void rereadGrid();
    // The same view read again, where the grid reads already, so that other copies' changes
    // show.
    void reread();
    // The headings follow the resources' names as last read; reads nothing.
    void refreshNames();

private:
    void showControls();
    // Gives the grid the view and the map; returns whether what it shows changed.
    bool showLayout();
    ResourceMap resourceMap() const;

    PlannerView m_view;
    PlannerGrid *m_grid;
    DayScheduleFeed *m_feed;
    const MainMenu &m_menu;
    const PlannerData &m_data;
    QList<QWidget *> m_resourceControls;
    bool m_reading = false;
};
