#pragma once

#include "menuticks.h"
#include "viewstate.h"

#include <QDate>
#include <QString>

// Everything the main window shows of its view: the grid's layout, the resource window whose
// appointments are loaded, the ticks of the "&Vis" menu and whether the resource picker and
// the paging buttons can be used. The view commands (viewrules.h) turn one view into the next;
// the window only shows it.
struct PlannerView
{
    ViewMode mode = ViewMode::days;
    int numberOfDays = 5;
    int numberOfResources = 1;
    QDate day;
    int firstResource = 0; // the resource window firstResource..lastResource
    int lastResource = 0;
    MenuTicks ticks;
    bool resourceControlsEnabled = true;

    // The number of the ticked resource-count item, 1 when none is ticked.
    int shownResourceCount() const { return ticks.resources > 0 ? ticks.resources : 1; }

    bool operator==(const PlannerView &) const = default;
};

// What the view commands need to know of the stored resources, read before the command runs.
struct ResourceFacts
{
    int lowestResource = 0; // the lowest resource number, 0 when there is none
    int highestResource = 0; // the highest resource number, 0 when there is none
    int count = 1; // how many resources there are
    bool hasSystemResource = true;
};

// A command's outcome. A refused command leaves the view as it was (and the ticks on the
// previous choice); `reread` asks the grid to read its appointments anew even where the view
// is unchanged.
struct ViewStep
{
    PlannerView view;
    bool refused = false;
    bool reread = false;
};

// The resource check's outcome: the next view, or, when resource 0 is missing, the request to
// add it again with a message before and one after.
struct ResourceCheck
{
    ViewStep step;
    bool addSystemResource = false;
    QString beforeAdding;
    QString afterAdding;
};
