#pragma once

#include "service.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// The statements on the kinds of booking (customertables.h). Values are bound; every method
// throws MirvoError with the database's text on failure.
class ServiceStore
{
public:
    explicit ServiceStore(QSqlDatabase db);

    // Every kind, by name.
    QList<Service> all() const;
    std::optional<Service> find(int id) const;

    // Stores a new kind and returns its id.
    int insert(const Service &service);
    void update(const Service &service);
    // Removes the kind; bookings of it keep their times, heading and colour, and no kind.
    void remove(int id);

private:
    QSqlDatabase m_db;
};
