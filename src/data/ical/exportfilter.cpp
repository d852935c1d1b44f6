/*
 * Turns the included days into bounds: midnight of `from`, and the midnight after `to`, exclusive.
 */
#include "exportfilter.h"

#include "platform/wallclock.h"

std::optional<QDateTime> ExportFilter::endBefore() const
{
    if (!to)
        return std::nullopt;
    return wallClock(to->addDays(1), QTime(0, 0));
}

std::optional<QDateTime> ExportFilter::startFrom() const
{
    if (!from)
        return std::nullopt;
    return wallClock(*from, QTime(0, 0));
}
