// The main window's calendars, the grid's day buttons, resource paging, the resource picker
// and the check that resource 0 exists.

#include "admin/resourceregisterwindow.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "data/resourcewindow.h"
#include "mainwindow.h"
#include "platform/messages.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/resourcepaging.h"

#include <QComboBox>

void MainWindow::showDay(const QDate &date)
{
    m_grid->setDay(date);
}

void MainWindow::markPickedCalendar(MonthCalendar *calendar)
{
    // Only the given calendar shows its selection; the other two hide theirs.
    for (MonthCalendar *c : { m_calendar1, m_calendar2, m_calendar3 })
        c->setSelectionShown(c == calendar);
}

void MainWindow::followFirstCalendar(int year, int month)
{
    // The first calendar's day is kept in the browsed month; the second and third follow one and
    // two months on, so month 11 puts them on month 12 and on month 1 of the next year.
    const QDate shown = sameDayInMonth(m_calendar1->date(), year, month);
    m_calendar2->setDate(shown.addMonths(1));
    m_calendar3->setDate(shown.addMonths(2));
}

void MainWindow::dayStepped()
{
    // A day step needs only the time rows laid out again.
    applyTimeLayout();
}

void MainWindow::previousResources()
{
    const ResourceBounds b = readResourceBounds();
    const std::optional<ResourcePage> page
        = previousResourcePage(b.lowestResource, b.firstResource, shownResourceCount());
    // An empty page means there are no resources before the current first one, and nothing
    // changes.
    if (!page)
        return;
    m_resourceWindow->reopen(page->firstResource, page->lastResource);
    rebuildResourceMap();
}

void MainWindow::nextResources()
{
    const ResourceBounds b = readResourceBounds();
    const std::optional<ResourcePage> page
        = nextResourcePage(b.highestResource, b.lastResource, shownResourceCount());
    // Likewise, nothing changes when there is no page past the highest resource.
    if (!page)
        return;
    m_resourceWindow->reopen(page->firstResource, page->lastResource);
    rebuildResourceMap();
}

void MainWindow::setPickerValue(int resourceNumber)
{
    m_pickerResourceNumber = resourceNumber;
    m_resourcePicker->setCurrentIndex(m_resourceList->rowOfResourceNumber(resourceNumber));
    // Picking the resource whose name is already shown changes nothing and does not reread the
    // grid.
    if (m_resourcePicker->currentText() == m_pickerText)
        return;
    m_pickerText = m_resourcePicker->currentText();
    showPickedResource();
}

void MainWindow::restorePicker()
{
    // Reading the resources anew does not change the picked resource.
    m_resourcePicker->setCurrentIndex(m_resourceList->rowOfResourceNumber(m_pickerResourceNumber));
}

void MainWindow::showPickedResource()
{
    // Nothing happens when the picker shows no name or the remembered number is not listed.
    if (m_resourcePicker->currentText().isEmpty())
        return;
    const int row = m_resourceList->rowOfResourceNumber(m_pickerResourceNumber);
    if (row < 0)
        return;
    const int resourceNumber = m_resourceList->resourceNumberAt(row);
    ResourceMap map;
    // The grid shows the picked resource alone, in column 0, with the resource window narrowed to
    // that one number and the resource tick set to 1.
    map.append(resourceNumber, 0, m_resourceList->nameAt(row));
    m_feed->setResourceMap(map);
    m_grid->setNumberOfResources(1);
    m_resourceWindow->reopen(resourceNumber, resourceNumber);
    rereadGrid();
    MenuTicks ticks = m_ticks;
    ticks.resources = 1;
    setTicks(ticks);
}

void MainWindow::checkSystemResource()
{
    // Resource 0 listed alone turns the resource controls off; with others, a days view is
    // switched to days per resource and mode tick 2.
    if (m_resourceList->rowOfResourceNumber(0) >= 0) {
        if (m_resourceList->count() == 1) {
            setResourceControlsEnabled(false);
        } else {
            if (m_grid->mode() == ViewMode::days) {
                m_grid->setMode(ViewMode::daysPerResource);
                MenuTicks ticks = m_ticks;
                ticks.mode = 2;
                setTicks(ticks);
            }
            setResourceControlsEnabled(true);
        }
        return;
    }
    Messages::show(QStringLiteral("No default found "));
    // A missing resource 0 is added and the list read anew, with a message before and after.
    m_resources->insertSystemResource();
    m_resourceList->reopen();
    Messages::show(QStringLiteral("Default added"));
}

void MainWindow::resourceDeleted()
{
    m_resourceWindow->reopen(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    m_resourceList->reopen();
    const int remaining = m_resourceList->count();
    // The grid shrinks only when fewer resources remain than it shows, with the feed off
    // meanwhile: 2 left of 3 shown gives 2 columns and tick 2; a count above 5 leaves tick 0.
    if (remaining < m_grid->numberOfResources()) {
        m_feed->setActive(false);
        m_grid->setNumberOfResources(remaining);
        m_feed->setActive(true);
        MenuTicks ticks = m_ticks;
        ticks.resources = remaining >= 1 && remaining <= 5 ? remaining : 0;
        setTicks(ticks);
    }
    checkSystemResource();
    // With a single resource left the view falls back to days without resources.
    if (remaining == 1)
        showDaysWithoutResources();
}

void MainWindow::systemResourceRenamed()
{
    m_resourceWindow->reopen(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    m_resourceList->reopen();
    rereadGrid();
}

void MainWindow::openResourceRegister()
{
    // The register and the picker list the same resources; it opens on the one picked.
    m_resourceRegister->selectResource(m_pickerResourceNumber);
    m_resourceRegister->exec();
    rereadGrid();
    // After the register closes the picker returns to resource 0 and repaints.
    setPickerValue(0);
    m_resourcePicker->update();
}
