/*
 * Reads and writes the calendar server address and user name in one section of the settings file,
 * with empty strings as defaults.
 */
#include "calendarserversettings.h"

namespace {

const QString section = QStringLiteral("Calendars");
const QString serverKey = QStringLiteral("Server");
const QString userKey = QStringLiteral("User");

} // namespace

CalendarServerSettings readCalendarServerSettings(const IniFile &file)
{
    return { file.readString(section, serverKey, QString()), file.readString(section, userKey, QString()) };
}

void writeCalendarServerSettings(IniFile &file, const CalendarServerSettings &settings)
{
    // Comparing with the stored values first means identical settings never rewrite the file.
    const CalendarServerSettings stored = readCalendarServerSettings(file);
    if (stored.server != settings.server)
        file.writeString(section, serverKey, settings.server);
    if (stored.user != settings.user)
        file.writeString(section, userKey, settings.user);
}
