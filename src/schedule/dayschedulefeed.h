#pragma once

#include "resourcemap.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <optional>

class PlannerGrid;

// The grid's item feed: reads the appointments of the resource window that overlap the days
// the grid shows and hands them to the grid as items. It re-reads whenever the grid's view
// changes, the window changes, or it is switched on; every complete read ends in itemsRead().
class DayScheduleFeed : public QObject
{
    Q_OBJECT

public:
    explicit DayScheduleFeed(PlannerGrid *grid, QObject *parent = nullptr);

    void setDatabase(const QSqlDatabase &db);

    // The resources whose appointments are loaded: firstResource..lastResource. A change re-reads.
    int firstResource() const { return m_firstResource; }
    int lastResource() const { return m_lastResource; }
    void setResourceWindow(int firstResource, int lastResource);

    // Slots and headings of the resources; given to the grid at once, used by the next read.
    const ResourceMap &resourceMap() const { return m_map; }
    void setResourceMap(const ResourceMap &map);

    // Off clears the grid's items and stops reading; on clears and reads anew.
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Reads the current window again, so that other copies' changes show. Database errors
    // propagate as MirvoError. A failed read never leaves days looking free: the grid keeps
    // the items it showed for the same days and resources, or none for others, and shows a
    // notice that they could not be read until a read succeeds.
    void reread();

signals:
    void itemsRead();

private:
    // What one read covered: the days and the resources.
    struct ReadSpan
    {
        QDate day;
        int days = 0;
        int firstResource = 0;
        int lastResource = 0;
        bool operator==(const ReadSpan &) const = default;
    };
    ReadSpan currentSpan() const;

    QPointer<PlannerGrid> m_grid;
    std::optional<ReadSpan> m_shown; // the span whose items the grid shows
    QSqlDatabase m_db;
    ResourceMap m_map;
    int m_firstResource = 0;
    int m_lastResource = 0;
    bool m_active = false;
};
