// The main window brings an appointment found in the appointment list into the grid.

#include "data/appointment.h"
#include "data/appointmentquery.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/resourcepaging.h"
#include "tfrmmirvo.h"

void TfrmMirvo::showAppointment(const Appointment &appointment)
{
    const ResourcePage window { qAftaler->minMek(), qAftaler->maxMek() };
    if (appointment.mek < window.minMek || appointment.mek > window.maxMek) {
        if (DBPlanner1->mode() == Mode::dmMultiDay) {
            // Without resource columns the grid shows the window's resources together; picking
            // the appointment's resource is what brings it in, as the picker would.
            setPickerValue(appointment.mek);
            if (qAftaler->minMek() != appointment.mek)
                DbMekLookUpChange();
        } else {
            const ResourceBounds b = ReadResourceBounds();
            if (const std::optional<ResourcePage> page
                = pageShowing(appointment.mek, window, ShownResourceCount(), b.LowMek, b.HighMek)) {
                qAftaler->reopen(page->minMek, page->maxMek);
                RebuildResourceMap();
            }
        }
    }
    const QDate date = appointment.start.date();
    Calender1->setDate(date);
    Calender1MonthChange(date.year(), date.month());
    CalenderDaySelect(Calender1);
    DBPlanner1->setDay(date);
    DBPlanner1->unselectAll();
    if (DBPlanner1->selectItem(appointment.key))
        DBPlanner1->revealSelection();
}
