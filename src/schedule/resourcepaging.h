#pragma once

#include <QDate>
#include <optional>

// A page of resource numbers shown side by side.
struct ResourcePage
{
    int firstResource;
    int lastResource;
    bool operator==(const ResourcePage &) const = default;
};

// The page before the window starting at firstResource, `count` resources wide; none when the first
// page is shown already. A page that would start below lowestResource becomes the first page 0..count-1.
std::optional<ResourcePage> previousResourcePage(int lowestResource, int firstResource, int count);

// The page after the window ending at lastResource; none when the highest resource is shown. The
// last page is not shortened: its numbers past highestResource show as unknown resources.
std::optional<ResourcePage> nextResourcePage(int highestResource, int lastResource, int count);

// The page that shows `resource`, reached from `window` by pressing "Tilbage" or "Frem" as often
// as needed, so it lies where the paging buttons would put it; the window itself when it shows
// the resource already; none when no press reaches it (a number outside
// lowestResource..highestResource).
std::optional<ResourcePage> pageShowing(
    int resource, ResourcePage window, int count, int lowestResource, int highestResource);

// The date with `date`'s day in the given month, or that month's last day when it is shorter.
QDate sameDayInMonth(const QDate &date, int year, int month);
