/*
 * Shows a resource model's names in a read-only combo box whose value is the number from the same
 * row. NameColumnModel cuts the source down to its name column and titles it, and TitledList draws
 * that title above the popup list. value and setValue read column 1 of the source model directly.
 * They use the combo box's row as a source row, which holds because the proxy filters no rows and
 * does not sort.
 */
#include "resourcelookup.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QListView>
#include <QSortFilterProxyModel>

namespace {

constexpr int NameColumn = 0;
constexpr int NumberColumn = 1;
constexpr int NameWidthInCharacters = 20;

// The model's rows, in their order, with the name column alone.
class NameColumnModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Rows are never filtered, so proxy row i is source row i.
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &) const override
    {
        return sourceColumn == NameColumn;
    }

public:
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return QStringLiteral("Navn");
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
};

// The drop-down's list of names under its column title, at least 20 characters wide. The title
// sits in the list's top margin, which the drop-down counts in its height, so every row that fit
// before still fits.
class TitledList : public QListView
{
public:
    explicit TitledList(QWidget *parent)
        : QListView(parent)
        , m_title(new QHeaderView(Qt::Horizontal, this))
    {
        m_title->setStretchLastSection(true);
        m_title->setSectionsClickable(false);
        m_title->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // For example, an average character of 7 pixels and a frame of 1 give 20 × 7 + 2 = 142
        // pixels.
        setMinimumWidth(NameWidthInCharacters * fontMetrics().averageCharWidth() + 2 * frameWidth());
    }

    void setModel(QAbstractItemModel *model) override
    {
        QListView::setModel(model);
        m_title->setModel(model);
    }

protected:
    // The top viewport margin reserves the header's height, and the header is then placed in that
    // margin, directly above the viewport and as wide as it.
    void updateGeometries() override
    {
        const int height = m_title->sizeHint().height();
        setViewportMargins(0, height, 0, 0);
        QListView::updateGeometries();
        const QRect list = viewport()->geometry();
        m_title->setGeometry(list.left(), list.top() - height, list.width(), height);
    }

private:
    QHeaderView *m_title;
};

} // namespace

ResourceLookup::ResourceLookup(QWidget *parent)
    : QComboBox(parent)
    , m_names(new NameColumnModel(this))
{
    setEditable(false);
    setView(new TitledList(this));
    setModel(m_names);
}

void ResourceLookup::setResourceModel(QAbstractItemModel *model)
{
    if (!model)
        return;
    m_resources = model;
    m_names->setSourceModel(model);
    // A new model starts with no row chosen, so value() gives "" until one is picked or set.
    setCurrentIndex(-1);
}

QString ResourceLookup::value() const
{
    if (currentIndex() < 0 || !m_resources)
        return {};
    // The combo box's current row is the proxy row, which equals the source row.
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
