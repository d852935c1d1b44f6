// Showing other workstations' changes by themselves, in shared use.

#include "data/appointmentquery.h"
#include "data/databasewait.h"
#include "data/resourcequery.h"
#include "liverefresh.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridplace.h"
#include "schedule/plannergrid.h"
#include "tfrmmirvo.h"

#include <QApplication>

void TfrmMirvo::setAutoRefresh(bool on)
{
    if (!m_liveRefresh) {
        m_liveRefresh = new LiveRefresh([this] { return canLiveReread(); }, [this] { liveReread(); }, this);
    }
    if (on)
        m_liveRefresh->start(m_connection.database());
    else
        m_liveRefresh->stop();
}

bool TfrmMirvo::canLiveReread() const
{
    // A modal window (a dialog, a message box, the wait for another workstation) may be
    // working on what the grid shows; an open pop-up list or a drag would lose its place. A
    // statement waiting for another workstation runs its own event loop: the re-read waits too.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
        && !DBPlanner1->isDragging() && !DatabaseWait::isWaiting();
}

void TfrmMirvo::liveReread()
{
    // The resources first: one created or renamed elsewhere shows in the picker, which keeps
    // the picked resource, and in the grid's headings.
    qMek->reopen();
    ResourceMap map;
    for (const ResourceMapEntry &e : dbDayScr->resourceMap().entries()) {
        const int row = qMek->rowOfMekKey(e.ResourceIndex);
        map.append(
            e.ResourceIndex, e.PositionIndex, row < 0 ? ResourceMap::unknownName() : qMek->nameAt(row));
    }
    if (!(map == dbDayScr->resourceMap()))
        dbDayScr->setResourceMap(map);

    const GridPlace place = placeOf(*DBPlanner1);
    qAftaler->requery();
    restorePlace(*DBPlanner1, place);
}
