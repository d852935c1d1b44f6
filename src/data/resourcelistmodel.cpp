/*
 * A read-only table model over the Res table. reopen() loads id, MekKey and Navn into a list of
 * rows, sorted by MekKey with id breaking ties. Every other method answers from that list without
 * touching the database. The by-row accessors give 0 or an empty name for a row out of range.
 */
#include "resourcelistmodel.h"

#include "sqlerror.h"

#include <QSqlQuery>

ResourceListModel::ResourceListModel(QSqlDatabase db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("qMek"));
}

void ResourceListModel::reopen()
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // MekKey is read into each row's resourceNumber.
    execOrThrow(q, QStringLiteral("SELECT id, MekKey, Navn FROM Res ORDER BY MekKey, id"));
    // Rows are gathered into a local list first. If the query or the reading throws, m_rows and
    // the attached views keep the previous snapshot.
    QList<Row> rows;
    while (q.next())
        rows.append({ q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString() });
    throwIfRowsFailed(q);
    // The reset around the swap makes attached views drop their indexes and selections and read
    // the new rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ResourceListModel::rowOfResourceNumber(int resourceNumber) const
{
    // Linear scan. With duplicate MekKeys the first row is returned, the one with the lowest id.
    for (int i = 0; i < count(); ++i) {
        if (m_rows.at(i).resourceNumber == resourceNumber)
            return i;
    }
    return -1;
}

int ResourceListModel::resourceNumberAt(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).resourceNumber : 0;
}

int ResourceListModel::idAt(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).id : 0;
}

QString ResourceListModel::nameAt(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).name : QString();
}

int ResourceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int ResourceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResourceListModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry data; any other role, or a row past the end, gives an
    // empty value.
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Row &r = m_rows.at(index.row());
    switch (index.column()) {
    case NameColumn:
        return r.name;
    case NumberColumn:
        return r.resourceNumber;
    case IdColumn:
        return r.id;
    default:
        return {};
    }
}

QVariant ResourceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("Navn");
    case NumberColumn:
        return QStringLiteral("MekKey");
    case IdColumn:
        return QStringLiteral("id");
    default:
        return {};
    }
}
