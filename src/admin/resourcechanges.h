#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class ResourceStore;

// One change of the resource register, as announced.
struct ResourceChange
{
    enum class Kind
    {
        Created,
        // Its appointments went with it, and every higher resource moved down by one.
        Deleted,
        Renamed
    };
    Kind kind = Kind::Created;
    int resource = 0; // the number created or deleted; 0 for the System resource
    QString name; // the name given; empty for a deletion
};

// The one way this copy changes the resource register: create a resource, delete one with the
// renumbering, rename the System resource, and put the System resource back. Each is one
// transaction, announced once by `changed`. Every method throws MirvoError with the database's
// text, having written and announced nothing.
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

signals:
    void changed(const ResourceChange &change);

private:
    std::unique_ptr<ResourceStore> m_store;
};
