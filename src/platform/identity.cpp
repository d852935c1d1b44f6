#include "identity.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QString workstationName()
{
    return QSysInfo::machineHostName();
}

QString loginName()
{
    // The account the program runs as; the environment is only asked when the system has no
    // entry for it (a container with a bare user id).
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}
