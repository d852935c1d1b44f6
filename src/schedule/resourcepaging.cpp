#include "resourcepaging.h"

std::optional<ResourcePage> previousResourcePage(int lowMek, int minMek, int count)
{
    if (lowMek >= minMek)
        return std::nullopt;
    ResourcePage page;
    page.maxMek = minMek - 1;
    page.minMek = page.maxMek - count + 1;
    if (page.minMek < lowMek)
        page = { 0, count - 1 };
    return page;
}

std::optional<ResourcePage> nextResourcePage(int highMek, int maxMek, int count)
{
    if (highMek <= maxMek)
        return std::nullopt;
    const int minMek = maxMek + 1;
    return ResourcePage { minMek, minMek + count - 1 };
}

std::optional<ResourcePage> pageShowing(int mek, ResourcePage window, int count, int lowMek, int highMek)
{
    const auto shows = [mek](const ResourcePage &page) { return page.minMek <= mek && mek <= page.maxMek; };
    if (shows(window))
        return window;
    if (mek < lowMek || mek > highMek)
        return std::nullopt;
    std::optional<ResourcePage> page = window;
    // Each press moves at least one number, so the span of the resources bounds the presses.
    for (int presses = 0; page && !shows(*page) && presses <= highMek - lowMek + 1; ++presses) {
        page = mek > page->maxMek ? nextResourcePage(highMek, page->maxMek, count)
                                  : previousResourcePage(lowMek, page->minMek, count);
    }
    if (page && shows(*page))
        return page;
    return std::nullopt;
}

QDate sameDayInMonth(const QDate &date, int year, int month)
{
    const QDate first(year, month, 1);
    return QDate(year, month, qMin(date.day(), first.daysInMonth()));
}
