/*
 * Works out which window of resource numbers the paging buttons lead to. pageShowing() repeats
 * those single presses until the wanted resource is in view. A separate helper carries a day of
 * the month into another month.
 */
#include "resourcepaging.h"

std::optional<ResourcePage> previousResourcePage(int lowestResource, int firstResource, int count)
{
    if (lowestResource >= firstResource)
        return std::nullopt;
    ResourcePage page;
    page.lastResource = firstResource - 1;
    // Example: firstResource 5 and count 3 give 2 to 4. With lowestResource 1, firstResource 2 and
    // count 3, the start would be -1, below 1, so the page becomes 0 to 2.
    page.firstResource = page.lastResource - count + 1;
    if (page.firstResource < lowestResource)
        page = { 0, count - 1 };
    return page;
}

std::optional<ResourcePage> nextResourcePage(int highestResource, int lastResource, int count)
{
    if (highestResource <= lastResource)
        return std::nullopt;
    const int firstResource = lastResource + 1;
    // Example: lastResource 8 and count 3 give 9 to 11, whatever the highest resource is.
    return ResourcePage { firstResource, firstResource + count - 1 };
}

std::optional<ResourcePage> pageShowing(
    int resource, ResourcePage window, int count, int lowestResource, int highestResource)
{
    const auto shows = [resource](const ResourcePage &page) {
        return page.firstResource <= resource && resource <= page.lastResource;
    };
    if (shows(window))
        return window;
    if (resource < lowestResource || resource > highestResource)
        return std::nullopt;
    std::optional<ResourcePage> page = window;
    // Each press moves at least one number, so the span of the resources bounds the presses.
    for (int presses = 0; page && !shows(*page) && presses <= highestResource - lowestResource + 1;
         ++presses) {
        // Presses "Frem" when the resource lies past the page, otherwise "Tilbage". A null page
        // ends the loop.
        page = resource > page->lastResource
            ? nextResourcePage(highestResource, page->lastResource, count)
            : previousResourcePage(lowestResource, page->firstResource, count);
    }
    // Returns none when the presses ran out or no page was left before the resource came into
    // view.
    if (page && shows(*page))
        return page;
    return std::nullopt;
}

QDate sameDayInMonth(const QDate &date, int year, int month)
{
    const QDate first(year, month, 1);
    // Example: day 31 moved into a 30-day month gives day 30; day 15 stays 15.
    return QDate(year, month, qMin(date.day(), first.daysInMonth()));
}
