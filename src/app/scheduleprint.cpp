/*
 * Prints the grid on the default printer at screen resolution. A missing default printer becomes a
 * MirvoError with the given text; any other error propagates.
 */
#include "scheduleprint.h"

#include "schedule/gridprint.h"
#include "schedule/plannergrid.h"

#include <QPrinter>

void printSchedule(
    const PlannerGrid &grid, const DefaultPrinter &defaultPrinter, const QString &noPrinterText)
{
    QPrinter printer(QPrinter::ScreenResolution);
    try {
        defaultPrinter(printer);
    } catch (const NoDefaultPrinter &) {
        throw MirvoError(noPrinterText);
    }
    printGrid(grid, printer);
}
