/*
 * Maps grid column numbers to a day offset and a resource slot and back, for each view mode, and
 * builds the heading texts for columns and for the groups above them. In days mode there is one
 * column per day. In daysPerResource, all days of slot 0 come first, then all days of slot 1. In
 * resourcesPerDay, all slots of day 0 come first, then those of day 1. dayOffset and columnSlot
 * split a column number, column() joins the two again, and columnsPerGroup sets how many columns
 * each group heading spans.
 */
#include "columnlayout.h"

#include "resourcemap.h"

ColumnLayout::ColumnLayout(const ViewState &view)
    : m_view(view)
{ }

int ColumnLayout::columnCount() const
{
    if (m_view.mode == ViewMode::days)
        return m_view.numberOfDays;
    return m_view.numberOfDays * m_view.numberOfResources;
}

int ColumnLayout::dayOffset(int p) const
{
    switch (m_view.mode) {
    case ViewMode::days:
        return p;
    case ViewMode::daysPerResource:
        // Example with 3 days and 2 resources: column 4 is day 4 % 3 = 1 of slot 4 / 3 = 1.
        return p % m_view.numberOfDays;
    case ViewMode::resourcesPerDay:
        // Example with 2 resources: column 5 is day 5 / 2 = 2, and columnSlot gives slot 5 % 2 =
        // 1.
        return p / m_view.numberOfResources;
    }
    return p;
}

QDate ColumnLayout::columnDay(int p) const
{
    return m_view.day.addDays(dayOffset(p));
}

int ColumnLayout::columnSlot(int p) const
{
    switch (m_view.mode) {
    case ViewMode::days:
        return 0;
    case ViewMode::daysPerResource:
        return p / m_view.numberOfDays;
    case ViewMode::resourcesPerDay:
        return p % m_view.numberOfResources;
    }
    return 0;
}

int ColumnLayout::column(int dayOffset, int slot) const
{
    // Days are range-checked for every mode, but in days mode any non-negative slot lands in its
    // day's column.
    if (dayOffset < 0 || dayOffset >= m_view.numberOfDays || slot < 0)
        return -1;
    switch (m_view.mode) {
    case ViewMode::days:
        return dayOffset;
    case ViewMode::daysPerResource:
        // Inverse of dayOffset and columnSlot: with 3 days, day 1 of slot 1 gives 1 + 1 * 3 = 4.
        return slot < m_view.numberOfResources ? dayOffset + slot * m_view.numberOfDays : -1;
    case ViewMode::resourcesPerDay:
        return slot < m_view.numberOfResources ? slot + dayOffset * m_view.numberOfResources : -1;
    }
    return -1;
}

int ColumnLayout::columnsPerGroup() const
{
    switch (m_view.mode) {
    case ViewMode::days:
        return columnCount();
    case ViewMode::daysPerResource:
        return m_view.numberOfDays;
    case ViewMode::resourcesPerDay:
        return m_view.numberOfResources;
    }
    return columnCount();
}

int ColumnLayout::groupCount() const
{
    if (!hasGroups())
        return 0;
    // Each group holds columnsPerGroup columns. For 3 days by 2 resources that gives 6 / 3 = 2
    // groups in daysPerResource and 6 / 2 = 3 in resourcesPerDay.
    return columnCount() / columnsPerGroup();
}

QString ColumnLayout::columnHeading(int p, const ResourceMap &map, QChar dateSeparator) const
{
    // In resourcesPerDay the group heading carries the date, so the column names the resource;
    // otherwise the column names the date.
    if (m_view.mode == ViewMode::resourcesPerDay)
        return map.nameOfSlot(columnSlot(p));
    return dateHeading(columnDay(p), dateSeparator);
}

QString ColumnLayout::groupHeading(int group, const ResourceMap &map, QChar dateSeparator) const
{
    // The group's first column carries the resource or date that all its columns share.
    const int first = group * columnsPerGroup();
    switch (m_view.mode) {
    case ViewMode::days:
        return {};
    case ViewMode::daysPerResource:
        return map.nameOfSlot(columnSlot(first));
    case ViewMode::resourcesPerDay:
        return dateHeading(columnDay(first), dateSeparator);
    }
    return {};
}

QString ColumnLayout::dateHeading(const QDate &date, QChar dateSeparator)
{
    // Day 5, month 3, year 987 with '.' gives "05.03.0987".
    const auto twoDigits = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return twoDigits(date.day()) + dateSeparator + twoDigits(date.month()) + dateSeparator
        + QString::number(date.year()).rightJustified(4, u'0');
}
