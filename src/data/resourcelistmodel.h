#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>

// The resources, ordered by number, as one model for the resource pickers (model column 0)
// and the resource register. The rows are a snapshot: reopen() reads them anew.
class ResourceListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0, // Navn
        NumberColumn = 1, // ResourceNumber
        IdColumn = 2, // id
        ColumnCount
    };

    explicit ResourceListModel(QSqlDatabase db, QObject *parent = nullptr);

    // Reads every row of Res; throws MirvoError, leaving the model as it was.
    void reopen();

    int count() const { return static_cast<int>(m_rows.size()); }
    // The row holding this resource number, -1 when there is none.
    int rowOfResourceNumber(int resourceNumber) const;
    int resourceNumberAt(int row) const;
    // The row's identity in Res, which stays when the resource is renumbered.
    int idAt(int row) const;
    QString nameAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        int id = 0;
        int resourceNumber = 0;
        QString name;
    };

    QSqlDatabase m_db;
    QList<Row> m_rows;
};
