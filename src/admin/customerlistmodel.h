#pragma once

#include "data/customer.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

// The customers a search found, as a list: name, phone, e-mail.
class CustomerListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        PhoneColumn,
        EmailColumn,
        ColumnCount
    };

    explicit CustomerListModel(QObject *parent = nullptr);

    void setCustomers(const QList<Customer> &customers);
    // Column titles from the interface texts.
    void setTexts(const std::function<QString(int)> &texts);
    const Customer &customerAt(int row) const { return m_customers.at(row); }
    // The row of this customer; -1 when it is not listed.
    int rowOf(int id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Customer> m_customers;
    QStringList m_titles;
};
