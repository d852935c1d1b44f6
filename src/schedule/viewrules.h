#pragma once

#include "plannerview.h"

// The commands of the "&Vis" menu, the resource picker, resource paging and the calendars, each
// a function from one view to the next. The facts of the stored resources come in as values,
// read by the caller before the command runs; nothing here touches a window or the database.

// The view the program starts with: `today` and the four days after it, resource 0 alone.
PlannerView startView(const QDate &today);

// "Normal uden Ressource.": days only, resource 0, the resource controls off.
ViewStep showDaysWithoutResources(const PlannerView &view);
// "Flere dage pr. Ressource." and "Flere Ressourcer pr dag.": refused while resource 0 is the
// only one; the resource count and window stay.
ViewStep showDaysPerResource(const PlannerView &view, const ResourceFacts &facts);
ViewStep showResourcesPerDay(const PlannerView &view, const ResourceFacts &facts);

// "1 Dag" .. "7 Dage".
ViewStep setDayCount(const PlannerView &view, int days);
// "1 Ressource" .. "5 Ressource": the first page of `count` resources; refused when fewer exist.
ViewStep setResourceCount(const PlannerView &view, int count, const ResourceFacts &facts);

// "Tilbage" and "Frem": the page before or after the resource window, as wide as the ticked
// resource count; refused at either end.
ViewStep previousResources(const PlannerView &view, const ResourceFacts &facts);
ViewStep nextResources(const PlannerView &view, const ResourceFacts &facts);
// The page that brings `resource` into the resource columns, where the paging buttons would
// put it; refused when no page holds it.
ViewStep pageToResource(const PlannerView &view, const ResourceFacts &facts, int resource);

// The picked resource alone, in the view mode as it is.
ViewStep pickResource(const PlannerView &view, int resourceNumber);

// A day picked on a calendar, and the grid's own day buttons (one day per click).
ViewStep showDay(const PlannerView &view, const QDate &day);
ViewStep stepDay(const PlannerView &view, int days);

// The check that resource 0 exists: with it the resource controls follow what is left (a
// resource mode once there are others); without it, it is to be added again.
ResourceCheck checkSystemResource(const PlannerView &view, const ResourceFacts &facts);
// After a resource was deleted: the resource count shrinks to what is left, the resource check
// runs, and with resource 0 alone the view goes back to days only.
ResourceCheck afterResourceDeleted(const PlannerView &view, const ResourceFacts &facts);

// The months the second and third calendar show once the first is browsed to year/month: the
// first calendar's day in the two months after, or those months' last days.
struct FollowingMonths
{
    QDate second;
    QDate third;
    bool operator==(const FollowingMonths &) const = default;
};
FollowingMonths followingMonths(const QDate &firstCalendarDate, int year, int month);
