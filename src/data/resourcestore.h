#pragma once

#include "appointment.h"
#include "changecontext.h"
#include "changerecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The lowest and highest resource number in use; 0 and 0 when there is no resource.
struct ResourceBounds
{
    int lowestResource = 0;
    int highestResource = 0;
};

// Every statement on the resource register: bounds, numbering, the System resource and the
// deletion that renumbers. Values are bound; failures throw MirvoError with the database's text.
// The methods that run their own transaction record their writes with `context`.
class ResourceStore
{
public:
    explicit ResourceStore(QSqlDatabase db, ChangeContext context = {});

    ResourceBounds bounds() const;
    // The highest number in use, 0 when there is none.
    int highestResource() const;
    // The highest number + 1; 1 for an empty register, since 0 belongs to the System resource.
    int nextResourceNumber() const;

    // Adds a resource under the next number and returns that number. The name is stored as given.
    int insertResource(const QString &name);
    // Adds a resource under the given number, with no check of the numbers in use. Should the
    // answer go with a lost connection, a row with that number found afterwards counts as it.
    void insertResourceAs(int number, const QString &name);
    // Adds resource 0, "System", inside the caller's transaction.
    void insertSystemResource();
    // The same in a transaction of its own.
    void addSystemResource();
    // Renames the row whose id is 1, whatever its number.
    void renameSystemResource(const QString &name);
    // Removes resource n and its appointments and moves every higher resource and its
    // appointments down by one, all in one transaction: on failure nothing has changed.
    void deleteResource(int n);
    // Deletes the resource of the register row `id`, under the number it holds now: another
    // copy may have renumbered it since the register was read, and the number read would then
    // name another resource. Returns the number deleted; nothing when the row is gone (deleted
    // elsewhere) or is now the System resource, number 0, which stays. Checked and done in one
    // transaction that holds the register's lock.
    std::optional<int> deleteResourceRow(int id);
    // Puts a deleted resource back under its id: at its number as it was (the next number when
    // fewer resources are left), with every resource and appointment from that number on moved
    // up by one again, and with those of `appointments` (its own, as they were) whose keys are
    // not in use meanwhile. One transaction that holds the register's lock. Returns the number
    // it got; nothing when a resource row with its id is there (it is back already).
    std::optional<int> restoreResource(
        const RecordedResource &resource, const QList<Appointment> &appointments);

private:
    std::optional<int> readHighestResource() const;
    bool hasResource(int number) const;
    // Inside a transaction: keeps other copies from numbering until it ends.
    void lockRegister();
    void deleteAndRenumber(int n);

    QSqlDatabase m_db;
    ChangeContext m_context;
};
