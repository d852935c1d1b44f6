#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <memory>

// Tells when another workstation has committed a change to the database. One kind per engine:
// SQLite is asked (check() looks at the file's change counter), PostgreSQL tells by itself
// (notices from the triggers of ChangeNotices, delivered by the driver in the event loop).
// Changes this connection made itself are not reported.
class ChangeWatcher : public QObject
{
    Q_OBJECT

public:
    // The watcher for the engine of `db`, watching from now on. Throws MirvoError when the
    // database refuses.
    static std::unique_ptr<ChangeWatcher> forDatabase(QSqlDatabase db);

    // Looks once whether another connection has committed since the last look and emits
    // changed() when so. Costs one small statement on SQLite and nothing on PostgreSQL.
    // Throws MirvoError with the database's text.
    virtual void check() = 0;

signals:
    void changed();

protected:
    using QObject::QObject;
};
