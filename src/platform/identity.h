#pragma once

#include <QString>

// Who this copy of the program is, as the record of changes names it: the machine's host name
// and the login name of the user running it. Empty when the system does not say.
QString workstationName();
QString loginName();
