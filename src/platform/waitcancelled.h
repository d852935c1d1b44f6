#pragma once

#include "errors.h"

// The user gave up waiting for another workstation. The command stops where it was, with
// nothing half-written; it is no failure, so nothing is shown.
class WaitCancelled : public MirvoError
{
public:
    WaitCancelled()
        : MirvoError(QStringLiteral("Waiting for another workstation was cancelled"))
    { }
};
