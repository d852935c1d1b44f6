#include "resourcepaging.h"

std::optional<ResourcePage> previousResourcePage(int lowestResource, int firstResource, int count)
{
    if (lowestResource >= firstResource)
        return std::nullopt;
    ResourcePage page;
    page.lastResource = firstResource - 1;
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
    return ResourcePage { firstResource, firstResource + count - 1 };
}

QDate sameDayInMonth(const QDate &date, int year, int month)
{
    const QDate first(year, month, 1);
    return QDate(year, month, qMin(date.day(), first.daysInMonth()));
}
