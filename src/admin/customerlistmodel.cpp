/*
 * Table model over the customers a search returned, replaced whole by setCustomers with a model
 * reset. setTexts fetches the column titles once and caches them, then tells views only that the
 * header changed, so the rows are not reset. rowOf searches by id from the top, which lets the
 * window find the shown customer again after the list is replaced.
 */
#include "customerlistmodel.h"

#include "data/customertexts.h"

CustomerListModel::CustomerListModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void CustomerListModel::setCustomers(const QList<Customer> &customers)
{
    beginResetModel();
    m_customers = customers;
    endResetModel();
}

void CustomerListModel::setTexts(const std::function<QString(int)> &texts)
{
    m_titles = { texts(CustomerText::Name), texts(CustomerText::Phone), texts(CustomerText::Email) };
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int CustomerListModel::rowOf(int id) const
{
    for (int row = 0; row < m_customers.size(); ++row) {
        // The first row with a matching id wins.
        if (m_customers[row].id == id)
            return row;
    }
    return -1;
}

int CustomerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_customers.size());
}

int CustomerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const Customer &c = m_customers.at(index.row());
    switch (index.column()) {
    case NameColumn:
        return c.name;
    case PhoneColumn:
        return c.phone;
    case EmailColumn:
        return c.email;
    }
    return {};
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Before setTexts has run, m_titles is empty, so every header is empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_titles.size())
        return {};
    return m_titles.at(section);
}
