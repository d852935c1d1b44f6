#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

// Which bookings an export takes: those of the listed resources (all when none is listed) that
// overlap the days from `from` to `to`, both included (open-ended where not given).
struct ExportFilter
{
    QList<int> resources;
    std::optional<QDate> from;
    std::optional<QDate> to;

    // The first moment after the last day, when `to` is given.
    std::optional<QDateTime> endBefore() const;
    std::optional<QDateTime> startFrom() const;
};
