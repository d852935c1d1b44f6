// Bringing an appointment found in the appointment list into the grid's view.

#include "navigationcommands.h"
#include "plannerdata.h"
#include "schedule/monthcalendar.h"
#include "schedule/viewrules.h"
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
            m_display.show(pageToResource(view, m_data.readResourceFacts(), resource));
        }
    }
    goToDate(date);
}
