#include "viewdisplay.h"

#include "data/resourcelistmodel.h"
#include "mainmenu.h"
#include "plannerdata.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/plannergrid.h"

#include <QWidget>

ViewDisplay::ViewDisplay(
    PlannerGrid *grid, const PlannerData &data, const MainMenu &menu, QList<QWidget *> resourceControls)
    : m_grid(grid)
    , m_feed(data.feed())
    , m_menu(menu)
    , m_data(data)
    , m_resourceControls(std::move(resourceControls))
{
    m_view.day = m_grid->day();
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
    m_view = step.view;
    showTicks();
    showControls();

    const ResourceMap map = resourceMap();
    const bool changed = m_grid->mode() != m_view.mode || m_grid->numberOfDays() != m_view.numberOfDays
        || m_grid->numberOfResources() != m_view.numberOfResources
        || (m_view.day.isValid() && m_grid->day() != m_view.day)
        || m_feed->firstResource() != m_view.firstResource || m_feed->lastResource() != m_view.lastResource
        || !(m_feed->resourceMap() == map);
    if (!changed && !step.reread)
        return;
    // Off while everything is set, so that the grid reads once, for the whole new view.
    m_feed->setActive(false);
    showLayout();
    m_feed->setActive(true);
}

void ViewDisplay::showControls()
{
    for (QWidget *w : m_resourceControls)
        w->setEnabled(m_view.resourceControlsEnabled);
}

void ViewDisplay::showLayout()
{
    m_grid->setMode(m_view.mode);
    m_grid->setNumberOfDays(m_view.numberOfDays);
    m_grid->setNumberOfResources(m_view.numberOfResources);
    m_grid->setDay(m_view.day);
    m_feed->setResourceWindow(m_view.firstResource, m_view.lastResource);
    m_feed->setResourceMap(resourceMap());
}

void ViewDisplay::showTicks() const
{
    m_menu.showTicks(m_view.ticks);
}

void ViewDisplay::rereadGrid()
{
    m_feed->setActive(false);
    m_feed->setActive(true);
}

void ViewDisplay::reread()
{
    if (m_feed->isActive())
        m_feed->reread();
}

void ViewDisplay::refreshNames()
{
    const ResourceMap map = resourceMap();
    if (!(map == m_feed->resourceMap()))
        m_feed->setResourceMap(map);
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
