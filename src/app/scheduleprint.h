#pragma once

#include "platform/defaultprinter.h"

#include <QString>

class PlannerGrid;

// "&Udskriv": the grid's current view on the default printer. Without one it throws MirvoError
// with `noPrinterText`, the message in the interface language.
void printSchedule(
    const PlannerGrid &grid, const DefaultPrinter &defaultPrinter, const QString &noPrinterText);
