#include "resourcelookup.h"

#include <QAbstractItemModel>
#include <QSortFilterProxyModel>

namespace {

constexpr int NameColumn = 0;
constexpr int NumberColumn = 1;

// The model's rows, in their order, with the name column alone.
class NameColumnModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &) const override
    {
        return sourceColumn == NameColumn;
    }
};

} // namespace

ResourceLookup::ResourceLookup(QWidget *parent)
    : QComboBox(parent)
    , m_names(new NameColumnModel(this))
{
    setEditable(false);
    setModel(m_names);
}

void ResourceLookup::setResourceModel(QAbstractItemModel *model)
{
    if (!model)
        return;
    m_resources = model;
    m_names->setSourceModel(model);
    setCurrentIndex(-1);
}

QString ResourceLookup::value() const
{
    if (currentIndex() < 0 || !m_resources)
        return {};
    return m_resources->index(currentIndex(), NumberColumn).data().toString();
}

void ResourceLookup::setValue(const QString &value)
{
    if (!m_resources || value.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    for (int row = 0; row < m_resources->rowCount(); ++row) {
        if (m_resources->index(row, NumberColumn).data().toString() == value) {
            setCurrentIndex(row);
            return;
        }
    }
    setCurrentIndex(-1);
}
