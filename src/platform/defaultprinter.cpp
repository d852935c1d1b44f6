/*
 * Points a printer at the system's default printer by name, and throws NoDefaultPrinter when the
 * system reports none.
 */
#include "defaultprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

void useSystemDefaultPrinter(QPrinter &printer)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw NoDefaultPrinter(
            QStringLiteral("There is no default printer: set one up in the system's printer settings"));
    printer.setPrinterName(info.printerName());
}
