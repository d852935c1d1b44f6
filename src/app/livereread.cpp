// Showing other workstations' changes by themselves, in shared use.

#include "data/databasewait.h"
#include "data/resourcelistmodel.h"
#include "data/resourcewindow.h"
#include "liverefresh.h"
#include "mainwindow.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridplace.h"
#include "schedule/plannergrid.h"

#include <QApplication>

void MainWindow::setAutoRefresh(bool on)
{
    if (!m_liveRefresh) {
        m_liveRefresh = new LiveRefresh([this] { return canLiveReread(); }, [this] { liveReread(); }, this);
    }
    if (on)
        m_liveRefresh->start(m_connection.database());
    else
        m_liveRefresh->stop();
}

bool MainWindow::canLiveReread() const
{
    // A modal window (a dialog, a message box, the wait for another workstation) may be
    // working on what the grid shows; an open pop-up list or a drag would lose its place. A
    // statement waiting for another workstation runs its own event loop: the re-read waits too.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && !m_grid->isDragging()
        && !DatabaseWait::isWaiting();
}

void MainWindow::liveReread()
{
    // The resources first: one created or renamed elsewhere shows in the picker, which keeps
    // the picked resource, and in the grid's headings.
    m_resourceList->reopen();
    ResourceMap map;
    for (const ResourceMapEntry &e : m_feed->resourceMap().entries()) {
        const int row = m_resourceList->rowOfResourceNumber(e.resource);
        map.append(
            e.resource, e.position, row < 0 ? ResourceMap::unknownName() : m_resourceList->nameAt(row));
    }
    if (!(map == m_feed->resourceMap()))
        m_feed->setResourceMap(map);

    const GridPlace place = placeOf(*m_grid);
    m_resourceWindow->requery();
    restorePlace(*m_grid, place);
}
