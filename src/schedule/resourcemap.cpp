/*
 * Keeps an ordered list of resource entries, each with a resource number, a column slot and a
 * heading, and looks entries up by number or by slot. buildResourceMap() fills the list for a
 * window of consecutive numbers.
 */
#include "resourcemap.h"

void ResourceMap::append(int resourceIndex, int positionIndex, const QString &displayName)
{
    m_entries.push_back({ resourceIndex, positionIndex, displayName });
}

int ResourceMap::slotOfResource(int resourceIndex) const
{
    for (const ResourceMapEntry &e : m_entries) {
        if (e.resource == resourceIndex)
            return e.position;
    }
    return -1;
}

int ResourceMap::resourceOfSlot(int positionIndex) const
{
    for (const ResourceMapEntry &e : m_entries) {
        if (e.position == positionIndex)
            return e.resource;
    }
    return -1;
}

QString ResourceMap::nameOfSlot(int positionIndex) const
{
    for (const ResourceMapEntry &e : m_entries) {
        if (e.position == positionIndex)
            return e.name;
    }
    return {};
}

ResourceMap buildResourceMap(int firstResource, int lastResource,
    const std::function<std::optional<QString>(int resourceNumber)> &lookupName)
{
    ResourceMap map;
    // Example: firstResource 3 and lastResource 5 give (3, slot 0), (4, slot 1) and (5, slot 2). A
    // lastResource below firstResource adds no entry.
    for (int k = firstResource, i = 0; k <= lastResource; ++k, ++i)
        map.append(k, i, lookupName(k).value_or(ResourceMap::unknownName()));
    return map;
}
