#pragma once

#include "platform/errors.h"

// A file that is no iCalendar file, or breaks the format: the reason and the line it was found
// on (the first line is 1).
class CalendarFileError : public MirvoError
{
public:
    CalendarFileError(int line, const QString &reason)
        : MirvoError(QStringLiteral("line %1: %2").arg(line).arg(reason))
        , m_line(line)
        , m_reason(reason)
    { }
    int line() const { return m_line; }
    QString reason() const { return m_reason; }

private:
    int m_line;
    QString m_reason;
};
