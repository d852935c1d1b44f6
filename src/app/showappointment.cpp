// The main window brings an appointment found in the appointment list into the grid.

#include "data/appointment.h"
#include "data/resourcewindow.h"
#include "mainwindow.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/resourcepaging.h"

void MainWindow::showAppointment(const Appointment &appointment)
{
    const ResourcePage window { m_resourceWindow->firstResource(), m_resourceWindow->lastResource() };
    if (appointment.mek < window.firstResource || appointment.mek > window.lastResource) {
        if (m_grid->mode() == ViewMode::days) {
            // Without resource columns the grid shows the window's resources together; picking
            // the appointment's resource is what brings it in, as the picker would.
            setPickerValue(appointment.mek);
            if (m_resourceWindow->firstResource() != appointment.mek)
                showPickedResource();
        } else {
            const ResourceBounds b = readResourceBounds();
            if (const std::optional<ResourcePage> page = pageShowing(
                    appointment.mek, window, shownResourceCount(), b.lowestResource, b.highestResource)) {
                m_resourceWindow->reopen(page->firstResource, page->lastResource);
                rebuildResourceMap();
            }
        }
    }
    const QDate date = appointment.start.date();
    m_calendar1->setDate(date);
    followFirstCalendar(date.year(), date.month());
    markPickedCalendar(m_calendar1);
    m_grid->setDay(date);
    m_grid->unselectAll();
    if (m_grid->selectItem(appointment.key))
        m_grid->revealSelection();
}
