#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <libical/ical.h>
#include <vector>

// A calendar file read by libical, with the line each component and property came from, so
// that what is wrong in it can be told by its line. A file that is no iCalendar file, or that
// breaks the format (a line libical cannot read, a component that is not closed or closed by
// another's END), is refused as a whole: read() throws CalendarFileError with the first fault.
// Properties that libical does not know and empty values are let through, as RFC 5545 asks.
class CalendarFile
{
public:
    static CalendarFile read(const QByteArray &bytes);

    ~CalendarFile();
    CalendarFile(CalendarFile &&other) noexcept;
    CalendarFile(const CalendarFile &) = delete;
    CalendarFile &operator=(const CalendarFile &) = delete;
    CalendarFile &operator=(CalendarFile &&) = delete;

    // The VCALENDAR components, in the order of the file (a file may hold several).
    const std::vector<icalcomponent *> &calendars() const { return m_calendars; }

    // The line a component begins on (its BEGIN).
    int beginLine(const icalcomponent *component) const;
    // The line of the first property of this name (upper case) in the component; its BEGIN
    // line when it has none.
    int propertyLine(const icalcomponent *component, const QByteArray &name) const;

private:
    CalendarFile() = default;

    struct Lines
    {
        int begin = 0;
        QHash<QByteArray, int> properties;
    };

    std::vector<icalcomponent *> m_calendars;
    QHash<const icalcomponent *, Lines> m_lines;
};
