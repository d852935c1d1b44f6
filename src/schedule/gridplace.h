#pragma once

#include <QString>

class PlannerGrid;

// Where the user is in the grid: the selected appointment and how far the view is scrolled.
// The selected cells need no keeping: a re-read leaves them as they are.
struct GridPlace
{
    QString selectedKey; // empty when no appointment is selected
    int horizontal = 0;
    int vertical = 0;
};

GridPlace placeOf(const PlannerGrid &grid);

// After a re-read: selects the same appointment again by its key when it is still shown (where
// it now stands), and scrolls back as far as the view still reaches.
void restorePlace(PlannerGrid &grid, const GridPlace &place);
