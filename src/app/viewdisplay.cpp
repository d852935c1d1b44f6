/*
 * Keeps the single PlannerView the window shows and pushes it to the menu ticks, the resource
 * controls' enabled state and the grid, which gets a layout and a resource map. Then the feed
 * reads appointments for it. Reading stays off until rereadGrid first runs. After that, show reads
 * again when the grid reports a change, when the resource window moved or when the step asks.
 * start takes a view without reading.
 */
#include "viewdisplay.h"

#include "data/resourcelistmodel.h"
#include "mainmenu.h"
#include "plannerdata.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/plannergrid.h"

#include <QWidget>

namespace {

// Only mode, day count, resource count and day go to the grid as layout; which resources fill the
// rows reaches it through the resource map.
ViewState layoutOf(const PlannerView &view)
{
    return { view.mode, view.numberOfDays, view.numberOfResources, view.day };
}

} // namespace

ViewDisplay::ViewDisplay(
    PlannerGrid *grid, const PlannerData &data, const MainMenu &menu, QList<QWidget *> resourceControls)
    : m_grid(grid)
    , m_feed(data.feed())
    , m_menu(menu)
    , m_data(data)
    , m_resourceControls(std::move(resourceControls))
{
    // Seeds the day from the grid's model; start later replaces the whole view.
    m_view.day = m_grid->model().view().day;
}

void ViewDisplay::start(const PlannerView &view)
{
    m_view = view;
    showTicks();
    showControls();
    showLayout();
}

void ViewDisplay::show(const ViewStep &step)
{
    const PlannerView before = m_view;
    m_view = step.view;
    showTicks();
    showControls();
    // The window is compared by its first and last resource, so a moved window with the same
    // count, for example 1–5 becoming 3–7, still reads.
    const bool windowChanged
        = m_view.firstResource != before.firstResource || m_view.lastResource != before.lastResource;
    // showLayout stands first in the condition so the grid always receives the new view, even when
    // another reason to read already holds.
    if (showLayout() || windowChanged || step.reread)
        reread();
}

void ViewDisplay::showControls()
{
    for (QWidget *w : m_resourceControls)
        w->setEnabled(m_view.resourceControlsEnabled);
}

bool ViewDisplay::showLayout()
{
    return m_grid->setView(layoutOf(m_view), resourceMap());
}

void ViewDisplay::showTicks() const
{
    m_menu.showTicks(m_view.ticks);
}

void ViewDisplay::rereadGrid()
{
    m_reading = true;
    reread();
}

void ViewDisplay::reread()
{
    // Before rereadGrid has set m_reading, every reread is skipped.
    if (m_reading)
        m_feed->read(m_view);
}

void ViewDisplay::refreshNames()
{
    // The grid's answer is ignored: new names change only the headings and read nothing.
    m_grid->setView(layoutOf(m_view), resourceMap());
}

ResourceMap ViewDisplay::resourceMap() const
{
    return buildResourceMap(
        m_view.firstResource, m_view.lastResource, [this](int number) -> std::optional<QString> {
            const ResourceListModel *resources = m_data.resourceList();
            const int row = resources->rowOfResourceNumber(number);
            if (row < 0)
                return std::nullopt;
            return resources->nameAt(row);
        });
}
