/*
 * Turns menu and button commands into view changes. Each show or set command passes the display's
 * current view to the free view-rule function of the same name, adding the resource facts read
 * from the planner data where the rule takes them. It then hands the resulting step to the
 * display, which decides whether to read again. The zoom commands act on the grid's selected
 * column directly, and rereading goes straight to the display.
 */
#include "viewcommands.h"

#include "plannerdata.h"
#include "platform/messages.h"
#include "schedule/plannergrid.h"
#include "schedule/viewrules.h"
#include "viewdisplay.h"

ViewCommands::ViewCommands(ViewDisplay &display, PlannerData &data, PlannerGrid *grid)
    : m_display(display)
    , m_data(data)
    , m_grid(grid)
{ }

void ViewCommands::showDaysWithoutResources()
{
    // The leading :: selects the free rule function; without it the call would name this member
    // and call itself.
    m_display.show(::showDaysWithoutResources(m_display.view()));
}

void ViewCommands::showDaysPerResource()
{
    m_display.show(::showDaysPerResource(m_display.view(), m_data.readResourceFacts()));
}

void ViewCommands::showResourcesPerDay()
{
    m_display.show(::showResourcesPerDay(m_display.view(), m_data.readResourceFacts()));
}

void ViewCommands::setDayCount(int days)
{
    m_display.show(::setDayCount(m_display.view(), days));
}

void ViewCommands::setResourceCount(int count)
{
    m_display.show(::setResourceCount(m_display.view(), count, m_data.readResourceFacts()));
}

void ViewCommands::zoomSelectedColumn()
{
    // A zoomed width of 0 leaves nothing to zoom to, so the user is shown two messages and the
    // column stays as it is.
    if (m_grid->model().zoomedColumnWidth() == 0) {
        Messages::show(QStringLiteral("Zomm virker ikke når brede på kolonner er sat til auto brede."));
        Messages::show(QStringLiteral("Kan ændres under: opsætning -> indstillinger"));
        return;
    }
    m_grid->zoomColumn(m_grid->model().selectedPosition());
}

void ViewCommands::unzoomSelectedColumn()
{
    m_grid->unzoomColumn(m_grid->model().selectedPosition());
}

void ViewCommands::rereadAppointments()
{
    // Does nothing until the display has started reading (ViewDisplay::rereadGrid).
    m_display.reread();
}
