#pragma once

#include "errors.h"

// The user answered no to a question a command put before writing. The command stops where it
// was, with nothing written and a window that was open still open; nothing is shown.
class UserDeclined : public MirvoError
{
public:
    UserDeclined()
        : MirvoError(QStringLiteral("The user declined"))
    { }
};
