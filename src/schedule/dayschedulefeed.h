#pragma once

#include "plannerview.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

class PlannerGrid;

// The grid's item feed: reads the appointments of a view's resource window that overlap the
// days it shows and hands them to the grid as items. It holds no view of its own: whoever
// shows the view says when to read it, and every complete read ends in itemsRead().
class DayScheduleFeed : public QObject
{
    Q_OBJECT

public:
    explicit DayScheduleFeed(PlannerGrid *grid, QObject *parent = nullptr);

    void setDatabase(const QSqlDatabase &db);

    // Empties the grid and fills it with the appointments of `view`: resources
    // firstResource..lastResource, numberOfDays days from its day. Nothing is read before the
    // database is open. Database errors propagate as MirvoError, the grid left empty.
    void read(const PlannerView &view);

signals:
    void itemsRead();

private:
    QPointer<PlannerGrid> m_grid;
    QSqlDatabase m_db;
};
