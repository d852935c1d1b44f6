/*
 * Implements each view command as a function from one PlannerView to a ViewStep holding the next
 * view, a refused flag and a flag that the resource map is read anew. refused keeps the view
 * unchanged, setResourceControls switches the picker and paging buttons, and showPage applies a
 * page from the resource paging functions. setResourceCount and afterResourceDeleted reuse the
 * other commands, so mode and ticks stay in step.
 */
#include "viewrules.h"

#include "resourcepaging.h"

namespace {

ViewStep refused(const PlannerView &view, bool reread = false)
{
    return ViewStep { view, true, reread };
}

// The picker and the paging buttons on or off; turning them off ticks "Normal uden Ressource."
// (the grid's mode is left to the caller). The resource map is built anew either way.
PlannerView setResourceControls(PlannerView view, bool enable)
{
    if (!enable)
        view.ticks.mode = 1;
    view.resourceControlsEnabled = enable;
    return view;
}

ViewStep showResourceMode(PlannerView view, ViewMode mode, int tick, const ResourceFacts &facts)
{
    // A highest resource number of 0 or less means resource 0 is the only one, so both resource
    // modes are refused with the view unchanged.
    if (facts.highestResource <= 0)
        return refused(view);
    view.mode = mode;
    view.ticks.mode = tick;
    return ViewStep { setResourceControls(view, true), false, true };
}

} // namespace

PlannerView startView(const QDate &today)
{
    PlannerView view;
    view.day = today;
    return view;
}

ViewStep showDaysWithoutResources(const PlannerView &view)
{
    PlannerView next = setResourceControls(view, false);
    next.mode = ViewMode::days;
    next.ticks.resources = 1;
    next.numberOfResources = 1;
    next.firstResource = 0;
    next.lastResource = 0;
    return ViewStep { next, false, true };
}

ViewStep showDaysPerResource(const PlannerView &view, const ResourceFacts &facts)
{
    return showResourceMode(view, ViewMode::daysPerResource, 2, facts);
}

ViewStep showResourcesPerDay(const PlannerView &view, const ResourceFacts &facts)
{
    return showResourceMode(view, ViewMode::resourcesPerDay, 3, facts);
}

ViewStep setDayCount(const PlannerView &view, int days)
{
    PlannerView next = view;
    next.ticks.days = days;
    // The tick follows any request, but a count of 0 or less keeps numberOfDays as it was.
    if (days > 0)
        next.numberOfDays = days;
    return ViewStep { next };
}

ViewStep setResourceCount(const PlannerView &view, int count, const ResourceFacts &facts)
{
    // Example: with resources 0..2 (highest 2), a count of 3 passes since 2 >= 3 - 1, while 4 is
    // refused.
    const int highest = facts.highestResource;
    // The resource map is built anew even when the count is refused.
    if (count < 1 || count > 5 || highest < count - 1)
        return refused(view, true);
    PlannerView next = view;
    next.ticks.resources = count;
    next.numberOfResources = count;
    next.firstResource = 0;
    next.lastResource = count - 1;
    // With one resource, a resource mode falls back to days only when resource 0 is the only one;
    // the controls stay on only if other resources exist.
    if (count == 1) {
        if (next.ticks.mode != 1 && highest == 0)
            next = showDaysWithoutResources(next).view;
        return ViewStep { setResourceControls(next, highest != 0), false, true };
    }
    // Several resources cannot be shown days only. Here highest >= count - 1 >= 1, so the switch
    // to days per resource is never refused.
    if (next.ticks.mode == 1)
        next = showDaysPerResource(next, facts).view;
    return ViewStep { setResourceControls(next, true), false, true };
}

namespace {

// The resources of a page, or the view unchanged when there is no page that way.
ViewStep showPage(const PlannerView &view, const std::optional<ResourcePage> &page)
{
    if (!page)
        return refused(view);
    PlannerView next = view;
    next.firstResource = page->firstResource;
    next.lastResource = page->lastResource;
    return ViewStep { next, false, true };
}

} // namespace

ViewStep previousResources(const PlannerView &view, const ResourceFacts &facts)
{
    return showPage(
        view, previousResourcePage(facts.lowestResource, view.firstResource, view.shownResourceCount()));
}

ViewStep nextResources(const PlannerView &view, const ResourceFacts &facts)
{
    return showPage(
        view, nextResourcePage(facts.highestResource, view.lastResource, view.shownResourceCount()));
}

ViewStep pageToResource(const PlannerView &view, const ResourceFacts &facts, int resource)
{
    return showPage(view,
        pageShowing(resource, { view.firstResource, view.lastResource }, view.shownResourceCount(),
            facts.lowestResource, facts.highestResource));
}

ViewStep pickResource(const PlannerView &view, int resourceNumber)
{
    PlannerView next = view;
    next.numberOfResources = 1;
    next.firstResource = resourceNumber;
    next.lastResource = resourceNumber;
    next.ticks.resources = 1;
    return ViewStep { next, false, true };
}

ViewStep showDay(const PlannerView &view, const QDate &day)
{
    // An invalid date, such as addDays gives on an invalid day, is refused rather than stored.
    if (!day.isValid())
        return refused(view);
    PlannerView next = view;
    next.day = day;
    return ViewStep { next };
}

ViewStep stepDay(const PlannerView &view, int days)
{
    return showDay(view, view.day.addDays(days));
}

ResourceCheck checkSystemResource(const PlannerView &view, const ResourceFacts &facts)
{
    ResourceCheck check;
    if (!facts.hasSystemResource) {
        check.step = ViewStep { view };
        check.addSystemResource = true;
        check.beforeAdding = QStringLiteral("No default found ");
        check.afterAdding = QStringLiteral("Default added");
        return check;
    }
    // Resource 0 being the only resource turns the controls off and ticks mode 1; the grid's mode
    // itself is left as it was.
    if (facts.count == 1) {
        check.step = ViewStep { setResourceControls(view, false), false, true };
        return check;
    }
    PlannerView next = view;
    // With other resources, a days-only view moves to days per resource; a resource mode already
    // chosen is kept.
    if (next.mode == ViewMode::days) {
        next.mode = ViewMode::daysPerResource;
        next.ticks.mode = 2;
    }
    check.step = ViewStep { setResourceControls(next, true), false, true };
    return check;
}

ResourceCheck afterResourceDeleted(const PlannerView &view, const ResourceFacts &facts)
{
    PlannerView next = view;
    const int remaining = facts.count;
    // Example: showing 4 resources with 2 left gives count 2 and tick 2; with 0 left the count
    // stays but the tick clears to 0.
    if (remaining < next.numberOfResources) {
        if (remaining > 0)
            next.numberOfResources = remaining;
        next.ticks.resources = remaining >= 1 && remaining <= 5 ? remaining : 0;
    }
    ResourceCheck check = checkSystemResource(next, facts);
    // Runs after the check so the full days-only view replaces its controls-off result.
    if (remaining == 1)
        check.step.view = showDaysWithoutResources(check.step.view).view;
    // The stored rows changed: the grid reads them anew whatever the view.
    check.step.reread = true;
    return check;
}

FollowingMonths followingMonths(const QDate &firstCalendarDate, int year, int month)
{
    // addMonths falls back to the month's last day when the day does not exist there, so a 31st
    // becomes the 30th of a 30-day month.
    const QDate shown = sameDayInMonth(firstCalendarDate, year, month);
    return FollowingMonths { shown.addMonths(1), shown.addMonths(2) };
}
