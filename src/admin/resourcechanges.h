#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct ChangeRecord;

// One change of the resource register, as announced.
struct ResourceChange
{
    enum class Kind
    {
        Created,
        // Its appointments went with it, and every higher resource moved down by one.
        Deleted,
        Renamed,
        // Back at its number, with its appointments; every higher resource moved up by one.
        Restored
    };
    Kind kind = Kind::Created;
    int resource = 0; // the number created, deleted or restored; 0 for the System resource
    QString name; // the name given or restored; empty for a deletion
};

// The one way this copy changes the resource register: create a resource, delete one with the
// renumbering, rename the System resource, put the System resource back, and undo a deletion
// from the record of changes. Each is one transaction, recorded as what the user did and
// announced once by `changed`. Every method throws MirvoError with the database's text, having
// written and announced nothing.
class ResourceChanges : public QObject
{
    Q_OBJECT

public:
    explicit ResourceChanges(QSqlDatabase db, QObject *parent = nullptr);
    ~ResourceChanges() override;

    // Adds a resource under the next number and returns that number.
    int create(const QString &name);
    // Deletes the resource of the register row `id` under the number it holds now (another
    // copy may have renumbered it since the register was read). Returns the number deleted;
    // nothing when the row is gone or is the System resource, which stays.
    std::optional<int> removeRow(int id);
    // Renames the System resource, the register's first row (id 1).
    void renameSystemResource(const QString &name);
    // Adds the System resource, number 0, to a register that lacks it.
    void createSystemResource();
    // Undoes the deletion of a resource that `record` belongs to (any record of that change):
    // the resource is put back under its number as it was, the later numbers and their
    // appointments move up again, and its appointments come back, except those whose keys are
    // in use again. Returns the number it got; nothing when the record is of no resource
    // deletion or the resource is back already.
    std::optional<int> restoreDeleted(const ChangeRecord &record);

signals:
    void changed(const ResourceChange &change);

private:
    QSqlDatabase m_db;
};
