#include "livereread.h"

#include "data/changewatcher.h"
#include "data/databasewait.h"
#include "data/resourcelistmodel.h"
#include "liverefresh.h"
#include "plannerdata.h"
#include "schedule/gridplace.h"
#include "schedule/plannergrid.h"
#include "viewdisplay.h"

#include <QApplication>

LiveReread::LiveReread(ViewDisplay &display, PlannerData &data, PlannerGrid *grid)
    : m_display(display)
    , m_data(data)
    , m_grid(grid)
    , m_liveRefresh(std::make_unique<LiveRefresh>([this] { return canReread(); }, [this] { reread(); }))
{ }

LiveReread::~LiveReread() = default;

void LiveReread::setOn(bool on)
{
    if (!on)
        m_liveRefresh->stop();
    else if (!m_liveRefresh->isRunning())
        m_liveRefresh->start(m_data.watchChanges());
}

bool LiveReread::canReread() const
{
    // A modal window (a dialog, a message box, the wait for another workstation) may be
    // working on what the grid shows; an open pop-up list or a drag would lose its place. A
    // statement waiting for another workstation runs its own event loop: the re-read waits too.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && !m_grid->isDragging()
        && !DatabaseWait::isWaiting();
}

void LiveReread::reread()
{
    // The resources first: one created or renamed elsewhere shows in the picker, which keeps
    // the picked resource, and in the grid's headings.
    m_data.resourceList()->reopen();
    m_display.refreshNames();

    const GridPlace place = placeOf(*m_grid);
    m_display.reread();
    restorePlace(*m_grid, place);
}
