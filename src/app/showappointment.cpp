// Bringing an appointment found in the appointment list into the grid's view.

#include "navigationcommands.h"
#include "plannerdata.h"
#include "schedule/monthcalendar.h"
#include "schedule/resourcepaging.h"
#include "viewdisplay.h"

void NavigationCommands::showInView(int resource, const QDate &date)
{
    const PlannerView &view = m_display.view();
    if (resource < view.firstResource || resource > view.lastResource) {
        if (view.mode == ViewMode::days) {
            // Without resource columns the grid shows the window's resources together; picking
            // the resource is what brings it in, as the picker would.
            setPickerValue(resource);
            if (m_display.view().firstResource != resource)
                showPickedResource();
        } else {
            const ResourceFacts facts = m_data.readResourceFacts();
            if (const std::optional<ResourcePage> page
                = pageShowing(resource, { view.firstResource, view.lastResource }, view.shownResourceCount(),
                    facts.lowestResource, facts.highestResource)) {
                ViewStep step { view };
                step.view.firstResource = page->firstResource;
                step.view.lastResource = page->lastResource;
                m_display.show(step);
            }
        }
    }
    m_calendars.first->setDate(date);
    followFirstCalendar(date.year(), date.month());
    pickDay(m_calendars.first, date);
}
