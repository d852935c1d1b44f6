/*
 * Saves the selected appointment's key and both scroll-bar values before a re-read. After the
 * re-read it selects by that key again and sets the scroll bars back to the saved values.
 */
#include "gridplace.h"

#include "plannergrid.h"

#include <QScrollBar>

GridPlace placeOf(const PlannerGrid &grid)
{
    GridPlace place;
    place.selectedKey = grid.model().selectedKey();
    place.horizontal = grid.horizontalScrollBar()->value();
    place.vertical = grid.verticalScrollBar()->value();
    return place;
}

void restorePlace(PlannerGrid &grid, const GridPlace &place)
{
    if (!place.selectedKey.isEmpty())
        grid.selectItem(place.selectedKey);
    grid.horizontalScrollBar()->setValue(place.horizontal);
    grid.verticalScrollBar()->setValue(place.vertical);
}
