// The main window's "&Vis" menu, zoom, the resource window and map, and the time layout.

#include "admin/openinghourswindow.h"
#include "appointments/appointmentlistwindow.h"
#include "data/openinghoursrow.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "data/resourcewindow.h"
#include "mainwindow.h"
#include "platform/messages.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridprint.h"
#include "schedule/plannergrid.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

void MainWindow::setTicks(const MenuTicks &ticks)
{
    m_ticks = ticks;
    m_menu.showTicks(m_ticks);
}

int MainWindow::shownResourceCount() const
{
    return m_ticks.resources > 0 ? m_ticks.resources : 1;
}

void MainWindow::setResourceControlsEnabled(bool enable)
{
    if (!enable) {
        MenuTicks ticks = m_ticks;
        ticks.mode = 1;
        setTicks(ticks);
    }
    rebuildResourceMap();
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_resourcePicker, m_resourceGroup, m_previousResourcesButton, m_nextResourcesButton })
        w->setEnabled(enable);
}

void MainWindow::resetResourceWindow(int n)
{
    m_resourceWindow->reopen(0, n);
}

MainWindow::ResourceBounds MainWindow::readResourceBounds() const
{
    const ::ResourceBounds bounds = m_resources->bounds();
    return { bounds.lowestResource, bounds.highestResource, m_resourceWindow->firstResource(),
        m_resourceWindow->lastResource() };
}

void MainWindow::showDaysWithoutResources()
{
    m_grid->setMode(ViewMode::days);
    MenuTicks ticks = m_ticks;
    ticks.mode = 1;
    ticks.resources = 1;
    setTicks(ticks);
    setResourceControlsEnabled(false);
    resetResourceWindow(0);
    m_grid->setNumberOfResources(1);
    ticks = m_ticks;
    ticks.resources = 1;
    setTicks(ticks);
}

void MainWindow::showDaysPerResource()
{
    if (readResourceBounds().highestResource <= 0)
        return;
    m_grid->setMode(ViewMode::daysPerResource);
    MenuTicks ticks = m_ticks;
    ticks.mode = 2;
    setTicks(ticks);
    setResourceControlsEnabled(true);
}

void MainWindow::showResourcesPerDay()
{
    if (readResourceBounds().highestResource <= 0)
        return;
    m_grid->setMode(ViewMode::resourcesPerDay);
    MenuTicks ticks = m_ticks;
    ticks.mode = 3;
    setTicks(ticks);
    setResourceControlsEnabled(true);
}

void MainWindow::setDayCount(QAction *item)
{
    const int days = int(m_menu.Days.indexOf(item)) + 1;
    MenuTicks ticks = m_ticks;
    ticks.days = days;
    setTicks(ticks);
    m_grid->setNumberOfDays(days);
}

void MainWindow::setResourceCount(QAction *item)
{
    applyResourceCount(item->objectName());
}

void MainWindow::applyResourceCount(const QString &itemName)
{
    const int highestResource = readResourceBounds().highestResource;
    const int n = itemName.mid(QStringLiteral("VisRes").size()).toInt();
    if (n == 1) {
        MenuTicks ticks = m_ticks;
        ticks.resources = 1;
        setTicks(ticks);
        m_grid->setNumberOfResources(1);
        resetResourceWindow(0);
        if (m_ticks.mode != 1 && highestResource == 0)
            showDaysWithoutResources();
        setResourceControlsEnabled(highestResource != 0);
    } else if (n >= 2 && n <= 5 && highestResource >= n - 1) {
        MenuTicks ticks = m_ticks;
        ticks.resources = n;
        setTicks(ticks);
        m_grid->setNumberOfResources(n);
        resetResourceWindow(n - 1);
        if (m_ticks.mode == 1) {
            ticks = m_ticks;
            ticks.mode = 2;
            setTicks(ticks);
            showDaysPerResource();
        }
        setResourceControlsEnabled(true);
    }
    rebuildResourceMap();
}

void MainWindow::rebuildResourceMap()
{
    const ResourceMap map = buildResourceMap(m_resourceWindow->firstResource(),
        m_resourceWindow->lastResource(), [this](int number) -> std::optional<QString> {
            const int row = m_resourceList->rowOfResourceNumber(number);
            if (row < 0)
                return std::nullopt;
            return m_resourceList->nameAt(row);
        });
    m_feed->setResourceMap(map);
    rereadGrid();
}

void MainWindow::rereadGrid()
{
    m_feed->setActive(false);
    m_feed->setActive(true);
}

void MainWindow::followResourceWindow()
{
    if (m_feed->firstResource() != m_resourceWindow->firstResource()
        || m_feed->lastResource() != m_resourceWindow->lastResource())
        m_feed->setResourceWindow(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    else if (m_feed->isActive())
        m_feed->reread();
}

void MainWindow::rereadAppointments()
{
    m_resourceWindow->requery();
}

void MainWindow::zoomSelectedColumn()
{
    if (m_grid->zoomedColumnWidth() == 0) {
        Messages::show(QStringLiteral("Zomm virker ikke når brede på kolonner er sat til auto brede."));
        Messages::show(QStringLiteral("Kan ændres under: opsætning -> indstillinger"));
        return;
    }
    m_grid->zoomColumn(m_grid->selectedPosition());
}

void MainWindow::unzoomSelectedColumn()
{
    m_grid->unzoomColumn(m_grid->selectedPosition());
}

void MainWindow::loadOpeningHours()
{
    m_openingHours
        = ::loadOpeningHours(OpeningHoursRow(m_connection.database()).readTimes(), m_useOpeningHours);
}

void MainWindow::applyTimeLayout()
{
    m_grid->applyTimeLayout(TimeSettings { m_timeUnit, m_startSlot, m_stopSlot }, m_openingHours);
}

void MainWindow::setDisplayScale(int pixels)
{
    m_grid->setDisplayScale(pixels);
}

void MainWindow::setZoomButtonsVisible(bool visible)
{
    m_zoomButton->setVisible(visible);
    m_unzoomButton->setVisible(visible);
}

void MainWindow::setColumnWidths(int positionWidth, int positionZoomWidth)
{
    m_grid->setFixedColumnWidth(positionWidth);
    m_grid->setZoomedColumnWidth(positionZoomWidth);
}

void MainWindow::setRefreshButtonVisible(bool visible)
{
    m_rereadButton->setVisible(visible);
}

void MainWindow::setExtraFeatures(const ExtraFeatures &extras)
{
    m_extras = extras;
    if (m_appointmentList)
        m_appointmentList->setFindEnabled(extras.findList);
}

void MainWindow::openOpeningHours()
{
    m_openingHoursWindow->exec();
    applyTimeLayout();
}

void MainWindow::printSchedule()
{
    QPrinter printer(QPrinter::ScreenResolution);
    m_defaultPrinter(printer);
    printGrid(*m_grid, printer);
}
