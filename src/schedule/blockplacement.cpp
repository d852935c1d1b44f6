#include "blockplacement.h"

#include "columnlayout.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

namespace {

constexpr int minutesPerDay = 24 * 60;

// Wall-clock minutes since a fixed day: placement compares times as the user wrote them,
// without time zones (and without the cost of local-time conversions).
qint64 wallMinutes(const QDate &date, int minuteOfDay)
{
    return date.toJulianDay() * minutesPerDay + minuteOfDay;
}

qint64 wallMinutes(const QDateTime &t)
{
    return wallMinutes(t.date(), t.time().msecsSinceStartOfDay() / 60000);
}

bool overlaps(const LaneInterval &a, const LaneInterval &b)
{
    return a.start < b.end && b.start < a.end;
}

// By column, then start.
bool startsBefore(const LaneInterval &a, const LaneInterval &b)
{
    return a.column != b.column ? a.column < b.column : a.start < b.start;
}

// Whether each probe overlaps one of `intervals` in its column.
std::vector<bool> overlapsAny(const std::vector<LaneInterval> &probes, std::vector<LaneInterval> intervals)
{
    std::sort(intervals.begin(), intervals.end(), startsBefore);
    // The latest end of the intervals up to each, in its column: a probe overlaps one of those
    // that start before it ends when the latest of their ends lies after its start.
    std::vector<int> latestEnd(intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const bool sameColumn = i > 0 && intervals[i - 1].column == intervals[i].column;
        latestEnd[i] = sameColumn ? std::max(latestEnd[i - 1], intervals[i].end) : intervals[i].end;
    }
    std::vector<bool> result;
    for (const LaneInterval &probe : probes) {
        const auto after = std::lower_bound(
            intervals.begin(), intervals.end(), LaneInterval { probe.column, probe.end, 0 }, startsBefore);
        const std::size_t last = after - intervals.begin();
        result.push_back(
            last > 0 && intervals[last - 1].column == probe.column && latestEnd[last - 1] > probe.start);
    }
    return result;
}

// For each interval, the largest `need` of the intervals of its column that overlap it
// directly or through a chain.
std::vector<int> largestInChain(const std::vector<LaneInterval> &intervals, const std::vector<int> &need)
{
    std::vector<int> order(intervals.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](int a, int b) { return startsBefore(intervals[a], intervals[b]); });
    std::vector<int> largest(intervals.size(), 0);
    std::size_t i = 0;
    while (i < order.size()) {
        const int column = intervals[order[i]].column;
        int chainEnd = intervals[order[i]].end;
        int most = 0;
        std::size_t j = i;
        for (; j < order.size(); ++j) {
            const LaneInterval &v = intervals[order[j]];
            if (v.column != column || (j > i && v.start >= chainEnd))
                break;
            chainEnd = std::max(chainEnd, v.end);
            most = std::max(most, need[order[j]]);
        }
        for (; i < j; ++i)
            largest[order[i]] = most;
    }
    return largest;
}

} // namespace

int barRowCount(const std::vector<PlacedBlock> &blocks)
{
    int rows = 0;
    for (const PlacedBlock &b : blocks) {
        if (b.bar)
            rows = std::max(rows, b.lane + 1);
    }
    return rows;
}

std::vector<LanePlace> assignLanes(const std::vector<LaneInterval> &intervals)
{
    std::vector<LanePlace> places(intervals.size());
    std::vector<int> order(intervals.size());
    std::iota(order.begin(), order.end(), 0);
    // By column, then start, longer first, so a group is one run of this order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LaneInterval &x = intervals[a];
        const LaneInterval &y = intervals[b];
        if (x.column != y.column)
            return x.column < y.column;
        if (x.start != y.start)
            return x.start < y.start;
        return x.end > y.end;
    });

    std::size_t i = 0;
    while (i < order.size()) {
        const int column = intervals[order[i]].column;
        std::vector<int> laneEnds;
        std::vector<int> group;
        int groupEnd = intervals[order[i]].end;
        std::size_t j = i;
        for (; j < order.size(); ++j) {
            const LaneInterval &v = intervals[order[j]];
            if (v.column != column || (j > i && v.start >= groupEnd))
                break;
            groupEnd = std::max(groupEnd, v.end);
            auto lane = std::find_if(laneEnds.begin(), laneEnds.end(), [&](int e) { return e <= v.start; });
            if (lane == laneEnds.end()) {
                laneEnds.push_back(v.end);
                places[order[j]].lane = int(laneEnds.size()) - 1;
            } else {
                *lane = v.end;
                places[order[j]].lane = int(lane - laneEnds.begin());
            }
            group.push_back(order[j]);
        }
        const int laneCount = int(laneEnds.size());
        for (const int a : group) {
            LanePlace &place = places[a];
            place.laneCount = laneCount;
            int rightmost = laneCount;
            for (const int b : group) {
                if (places[b].lane > place.lane && places[b].lane < rightmost
                    && overlaps(intervals[a], intervals[b]))
                    rightmost = places[b].lane;
            }
            place.span = rightmost - place.lane;
        }
        i = j;
    }
    return places;
}

std::vector<PlacedBlock> placeBlocks(const std::vector<AppointmentItem> &items, const ViewState &view,
    const ResourceMap &map, const TimeLayout &time)
{
    const ColumnLayout layout(view);
    const qint64 firstVisible = wallMinutes(view.day, time.firstMinute());
    const qint64 afterLastDay = wallMinutes(view.day.addDays(view.numberOfDays), 0);
    const int visibleFrom = std::clamp(time.firstMinute(), 0, minutesPerDay);
    const int visibleTo = std::clamp(time.endMinute(), 0, minutesPerDay);

    std::vector<PlacedBlock> blocks;
    std::map<int, std::vector<bool>> barLanesTaken; // per column
    // A bar keeps one lane across its columns: the first lane free in all of them.
    const auto freeBarLane = [&barLanesTaken](const std::vector<int> &columns) {
        for (int lane = 0;; ++lane) {
            const bool free = std::all_of(columns.begin(), columns.end(), [&](int column) {
                const std::vector<bool> &taken = barLanesTaken[column];
                return lane >= int(taken.size()) || !taken[lane];
            });
            if (free)
                return lane;
        }
    };
    for (int index = 0; index < int(items.size()); ++index) {
        const AppointmentItem &item = items[index];
        int slot = 0;
        if (view.mode != ViewMode::days)
            slot = map.isEmpty() ? item.resource : map.slotOfResource(item.resource);
        if (slot < 0)
            continue;
        const qint64 start = wallMinutes(item.start);
        const qint64 end = wallMinutes(item.end);
        if (end < firstVisible || start >= afterLastDay)
            continue;
        const int firstOffset = int(std::max<qint64>(0, view.day.daysTo(item.start.date())));

        if (end - start > minutesPerDay) {
            const int lastOffset
                = int(std::min<qint64>(view.numberOfDays - 1, view.day.daysTo(item.end.date())));
            std::vector<int> columns;
            for (int d = firstOffset; d <= lastOffset; ++d) {
                const int column = layout.column(d, slot);
                if (column >= 0)
                    columns.push_back(column);
            }
            const int lane = freeBarLane(columns);
            for (const int column : columns) {
                std::vector<bool> &taken = barLanesTaken[column];
                if (int(taken.size()) <= lane)
                    taken.resize(lane + 1, false);
                taken[lane] = true;
                PlacedBlock bar;
                bar.item = index;
                bar.column = column;
                bar.bar = true;
                bar.lane = lane;
                blocks.push_back(bar);
            }
            continue;
        }

        if (item.start.date() == item.end.date()) {
            const int startMinute = item.start.time().msecsSinceStartOfDay() / 60000;
            const int endMinute = item.end.time().msecsSinceStartOfDay() / 60000;
            if (endMinute < time.firstMinute() || startMinute > time.lastRowStartMinute())
                continue;
        }
        const int column = layout.column(firstOffset, slot);
        if (column < 0)
            continue;
        const qint64 midnight = wallMinutes(view.day.addDays(firstOffset), 0);
        PlacedBlock block;
        block.item = index;
        block.column = column;
        block.startMinute = int(std::clamp<qint64>(start - midnight, visibleFrom, visibleTo));
        block.endMinute = int(std::clamp<qint64>(end - midnight, visibleFrom, visibleTo));
        // Nothing of it within the visible rows of its column (a row running past midnight),
        // unless it ends just where they start: that one stays, clipped to the top edge.
        if (block.endMinute <= block.startMinute && start < end && end - midnight != visibleFrom)
            continue;
        blocks.push_back(block);
    }

    // A cancelled booking holds no time: the others are laid out as if it were absent, and it
    // lies beneath them (first in the order, so drawn first and hit last), sharing lanes only
    // with other cancelled ones. One that a live block overlaps would be hidden under it: it
    // lies in the strip the live ones leave free, above the cancelled ones of the whole width.
    const auto timed = [&blocks](auto &&keep) {
        std::vector<int> indexes;
        for (int i = 0; i < int(blocks.size()); ++i) {
            if (!blocks[i].bar && keep(blocks[i]))
                indexes.push_back(i);
        }
        return indexes;
    };
    const auto intervalsOf = [&blocks](const std::vector<int> &indexes) {
        std::vector<LaneInterval> intervals;
        for (const int i : indexes)
            intervals.push_back({ blocks[i].column, blocks[i].startMinute, blocks[i].endMinute });
        return intervals;
    };
    const auto cancelled = [&items](const PlacedBlock &b) {
        const std::optional<BookingDetails> &details = items[b.item].details;
        return !b.bar && details && !details->takesTime();
    };
    const auto live = [&cancelled](const PlacedBlock &b) { return !cancelled(b); };
    const std::vector<int> cancelledOnes = timed(cancelled);
    const std::vector<bool> covered = overlapsAny(intervalsOf(cancelledOnes), intervalsOf(timed(live)));
    for (int i = 0; i < int(cancelledOnes.size()); ++i)
        blocks[cancelledOnes[i]].inStrip = covered[i];
    const auto firstLive = std::stable_partition(blocks.begin(), blocks.end(), cancelled);
    std::stable_partition(blocks.begin(), firstLive, [](const PlacedBlock &b) { return !b.inStrip; });

    const auto wholeWidth = [&cancelled](const PlacedBlock &b) { return cancelled(b) && !b.inStrip; };
    const auto inStrip = [](const PlacedBlock &b) { return b.inStrip; };
    for (const std::vector<int> &layer : { timed(wholeWidth), timed(inStrip), timed(live) }) {
        const std::vector<LanePlace> lanes = assignLanes(intervalsOf(layer));
        for (int i = 0; i < int(layer.size()); ++i) {
            PlacedBlock &b = blocks[layer[i]];
            b.lane = lanes[i].lane;
            b.laneCount = lanes[i].laneCount;
            b.laneSpan = lanes[i].span;
        }
    }

    // Live blocks and the cancelled ones they cover, joined by overlaps, share one strip as
    // wide as the most lanes those cancelled ones take.
    const std::vector<int> sharing = timed([&live](const PlacedBlock &b) { return b.inStrip || live(b); });
    std::vector<int> need;
    for (const int i : sharing)
        need.push_back(blocks[i].inStrip ? blocks[i].laneCount : 0);
    const std::vector<int> strips = largestInChain(intervalsOf(sharing), need);
    for (int i = 0; i < int(sharing.size()); ++i)
        blocks[sharing[i]].strip = strips[i];
    return blocks;
}
