/*
 * Carries out navigation: calendar picks, the grid's day steps, resource paging, the resource
 * picker and the check for resource 0. Each command takes the current PlannerView from
 * ViewDisplay, gets a new view from a view-rule function such as showDay, stepDay, pickResource or
 * pageToResource, and hands it to m_display.show(). Resource facts come from PlannerData. The
 * picked number and text are remembered, so a repeated pick of the same resource shows and rereads
 * nothing.
 */
#include "navigationcommands.h"

#include "admin/resourcechanges.h"
#include "admin/resourceregisterwindow.h"
#include "data/resourcelistmodel.h"
#include "plannerdata.h"
#include "platform/messages.h"
#include "schedule/monthcalendar.h"
#include "schedule/viewrules.h"
#include "viewdisplay.h"

#include <QComboBox>

NavigationCommands::NavigationCommands(ViewDisplay &display, PlannerData &data, Calendars calendars,
    QComboBox *picker, std::function<void()> afterDayStep)
    : m_display(display)
    , m_data(data)
    , m_calendars(calendars)
    , m_picker(picker)
    , m_afterDayStep(std::move(afterDayStep))
{ }

void NavigationCommands::pickDay(MonthCalendar *calendar, const QDate &date)
{
    for (MonthCalendar *c : { m_calendars.first, m_calendars.second, m_calendars.third })
        c->setSelectionShown(c == calendar);
    // The chosen date replaces the view's day; the calendar only marks it.
    m_display.show(showDay(m_display.view(), date));
}

void NavigationCommands::followFirstCalendar(int year, int month)
{
    const FollowingMonths months = followingMonths(m_calendars.first->date(), year, month);
    m_calendars.second->setDate(months.second);
    m_calendars.third->setDate(months.third);
}

void NavigationCommands::showToday(const QDate &today)
{
    for (MonthCalendar *c : { m_calendars.first, m_calendars.second, m_calendars.third })
        c->setToday(today);
    // Each calendar learns the new today before the view moves to it.
    goToDate(today);
}

void NavigationCommands::goToDate(const QDate &date)
{
    // The first calendar is set first, so followFirstCalendar() reads its new date.
    m_calendars.first->setDate(date);
    followFirstCalendar(date.year(), date.month());
    pickDay(m_calendars.first, date);
}

void NavigationCommands::dayStepped(int days)
{
    m_display.show(stepDay(m_display.view(), days));
    // After the step, the callback lays out the time rows again.
    m_afterDayStep();
}

void NavigationCommands::showInView(int resource, const QDate &date)
{
    const PlannerView &view = m_display.view();
    // A resource already inside the shown range leaves the view as it is; only the date moves.
    if (resource < view.firstResource || resource > view.lastResource) {
        if (view.mode == ViewMode::days) {
            // Without resource columns the grid shows the window's resources together; picking
            // the resource is what brings it in, as the picker would.
            setPickerValue(resource);
            // setPickerValue() does nothing when the picker already shows this name, so the
            // resource is shown directly if the view did not move to it.
            if (m_display.view().firstResource != resource)
                showPickedResource();
        } else {
            m_display.show(pageToResource(view, m_data.readResourceFacts(), resource));
        }
    }
    goToDate(date);
}

void NavigationCommands::previousResources()
{
    m_display.show(::previousResources(m_display.view(), m_data.readResourceFacts()));
}

void NavigationCommands::nextResources()
{
    m_display.show(::nextResources(m_display.view(), m_data.readResourceFacts()));
}

bool NavigationCommands::setPickerValue(int resourceNumber)
{
    m_pickerResourceNumber = resourceNumber;
    m_picker->setCurrentIndex(m_data.resourceList()->rowOfResourceNumber(resourceNumber));
    // False tells the caller that nothing was shown and the grid was not reread.
    if (m_picker->currentText() == m_pickerText)
        return false;
    m_pickerText = m_picker->currentText();
    return showPickedResource();
}

void NavigationCommands::restorePicker()
{
    m_picker->setCurrentIndex(m_data.resourceList()->rowOfResourceNumber(m_pickerResourceNumber));
}

bool NavigationCommands::showPickedResource()
{
    if (m_picker->currentText().isEmpty())
        return false;
    const ResourceListModel *list = m_data.resourceList();
    const int row = list->rowOfResourceNumber(m_pickerResourceNumber);
    if (row < 0)
        return false;
    m_display.show(pickResource(m_display.view(), list->resourceNumberAt(row)));
    return true;
}

void NavigationCommands::apply(const ResourceCheck &check)
{
    // The system resource is added between its two messages, and the list read anew; the check's
    // step is shown in both cases.
    if (check.addSystemResource) {
        Messages::show(check.beforeAdding);
        m_data.resourceChanges().createSystemResource();
        m_data.resourceList()->reopen();
        Messages::show(check.afterAdding);
    }
    m_display.show(check.step);
}

void NavigationCommands::checkSystemResource()
{
    apply(::checkSystemResource(m_display.view(), m_data.listedResourceFacts()));
}

void NavigationCommands::resourceDeleted()
{
    m_data.resourceList()->reopen();
    // The list is read anew first, so the facts count without the deleted resource.
    apply(afterResourceDeleted(m_display.view(), m_data.listedResourceFacts()));
}

void NavigationCommands::systemResourceRenamed()
{
    m_data.resourceList()->reopen();
    // Names are refreshed before the reread, so the grid shows the new name.
    m_display.refreshNames();
    m_display.rereadGrid();
}

void NavigationCommands::openResourceRegister()
{
    // The register and the picker list the same resources; it opens on the one picked.
    m_resourceRegister->selectResource(m_pickerResourceNumber);
    m_resourceRegister->exec();
    // The picker goes back to resource 0; the grid reads once, whether or not that moves it.
    if (!setPickerValue(0))
        m_display.rereadGrid();
    m_picker->update();
}
