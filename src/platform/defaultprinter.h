#pragma once

#include "errors.h"

#include <functional>

class QPrinter;

// The machine has no default printer (common on desktops without a print server). Its message is
// the platform's English text; the program says it in the interface language.
class NoDefaultPrinter : public MirvoError
{
public:
    using MirvoError::MirvoError;
};

// Points a printer at the system's default printer; throws NoDefaultPrinter when there is none.
// Tests put a PDF file in its place.
using DefaultPrinter = std::function<void(QPrinter &printer)>;
void useSystemDefaultPrinter(QPrinter &printer);
