/*
 * Builds the history dialog and keeps it in step with its model. The find bar and the resource box
 * are turned into a ChangeLogFilter, and the model is reopened with it on every change of either.
 * The status line follows the model's reading state, and the restore button follows the
 * highlighted record's restoreKind. A restore goes to the appointment or resource changes and then
 * refilters, so the result shows as the newest row. open must run first: it sets the row key,
 * fills the resources and reads the first page.
 */
#include "historywindow.h"

#include "admin/resourcechanges.h"
#include "appointments/appointmentchanges.h"
#include "appointments/findbar.h"
#include "data/resourcelistmodel.h"
#include "historymodel.h"
#include "historytext.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/recordtable.h"
#include "platform/windowplacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column widths in characters: time, workstation, user, change, before, after.
constexpr int columnCharacters[HistoryModel::ColumnCount] = { 19, 14, 10, 13, 40, 40 };

} // namespace

HistoryWindow::HistoryWindow(std::unique_ptr<HistoryModel> model, AppointmentChanges *appointments,
    ResourceChanges *resources, ResourceListModel *resourceList, const RegionalSettings &regional,
    const TextLookup &texts, QWidget *parent)
    : QDialog(parent)
    , m_model(model.release())
    , m_appointments(appointments)
    , m_resources(resources)
    , m_resourceList(resourceList)
    , m_texts(texts)
{
    // The model has left its unique_ptr; as the dialog's child it is deleted with the dialog.
    m_model->setParent(this);
    setObjectName(QStringLiteral("frmHistorik"));
    setWindowTitle(texts(HistoryText::Title));
    setFont(dialogFont());
    resize(980, 440);

    m_find = new FindBar(regional, texts, this);
    auto *resourceLabel = new QLabel(texts(HistoryText::ResourceLabel), this);
    resourceLabel->setObjectName(QStringLiteral("lHistoryResource"));
    m_resource = new QComboBox(this);
    m_resource->setObjectName(QStringLiteral("cbHistoryResource"));
    m_resource->setMinimumContentsLength(16);
    resourceLabel->setBuddy(m_resource);
    // The resource beside the search line, level with it.
    auto *resourceRow = new QHBoxLayout;
    resourceRow->addWidget(resourceLabel);
    resourceRow->addWidget(m_resource);
    auto *resourceColumn = new QVBoxLayout;
    resourceColumn->setContentsMargins(0, 6, 6, 0);
    resourceColumn->addLayout(resourceRow);
    // The stretch keeps the resource row at the top, level with the search line, however tall the
    // find bar grows.
    resourceColumn->addStretch(1);
    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(0, 0, 0, 0);
    // The find bar takes all spare width.
    filters->addWidget(m_find, 1);
    filters->addLayout(resourceColumn);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("gridHistory"));
    m_table->setModel(m_model);
    setUpRecordTable(m_table);
    m_table->horizontalHeader()->setStretchLastSection(true);
    setUpListing(m_table, columnCharacters);

    auto *buttonStrip = new QWidget(this);
    buttonStrip->setFixedHeight(41);
    m_restoreButton = new QPushButton(texts(HistoryText::RestoreButton), buttonStrip);
    m_restoreButton->setObjectName(QStringLiteral("bRestore"));
    m_closeButton = new QPushButton(texts(18), buttonStrip);
    m_closeButton->setObjectName(QStringLiteral("BitBtn1"));
    auto *buttons = new QHBoxLayout(buttonStrip);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_closeButton);
    for (QPushButton *b : { m_restoreButton, m_closeButton }) {
        b->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
        // No button becomes the dialog's default, so Enter typed in the search line presses
        // neither one.
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttonStrip);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_restoreButton, &QPushButton::clicked, this, Messages::guard([this] { restoreHighlighted(); }));
    connect(m_find, &FindBar::filterChanged, this, Messages::guard([this] { applyFilter(); }));
    // activated is emitted only for the user's choice, so fillResources setting the index does not
    // refilter.
    connect(m_resource, &QComboBox::activated, this, Messages::guard([this] { applyFilter(); }));
    // A page read from the event loop ends here, and the count must then be redrawn.
    connect(m_model, &HistoryModel::readingFinished, this, &HistoryWindow::showStatus);
    connect(
        m_model, &HistoryModel::fetchFailed, this, [](const QString &text) { Messages::showError(text); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &HistoryWindow::updateRestoreButton);
    // A reset drops every row and may leave no current row, so the button is checked again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryWindow::updateRestoreButton);
    // Before open the model has no rows, so the button starts disabled.
    updateRestoreButton();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::open(const QDate &today, const QString &rowKey)
{
    m_rowKey = rowKey;
    // Cleared here so the flag covers only this opening; fillResources runs before applyFilter
    // because the filter reads the box.
    m_resourcesRestored = false;
    m_find->suggestDate(today);
    fillResources();
    applyFilter();
    centreOnScreen(this);
}

void HistoryWindow::fillResources()
{
    // Remembers the chosen resource number, or -1 for the first item, which has no data. After
    // refilling, findData(-1) gives -1 and max turns it into 0, all resources. A chosen resource
    // no longer listed falls back to all the same way.
    const int chosen = m_resource->currentData().isValid() ? m_resource->currentData().toInt() : -1;
    m_resource->clear();
    m_resource->addItem(m_texts(HistoryText::AllResources));
    for (int row = 0; row < m_resourceList->count(); ++row) {
        const int number = m_resourceList->resourceNumberAt(row);
        // The item data is the resource number that applyFilter puts in the filter.
        m_resource->addItem(QStringLiteral("%1: %2").arg(number).arg(m_resourceList->nameAt(row)), number);
    }
    m_resource->setCurrentIndex(std::max(0, m_resource->findData(chosen)));
}

void HistoryWindow::applyFilter()
{
    const AppointmentFilter find = m_find->filter();
    ChangeLogFilter filter;
    filter.text = find.text;
    filter.from = find.from;
    filter.to = find.to;
    // A row key narrows the listing to that one appointment's changes.
    filter.rowKey = m_rowKey;
    if (m_resource->currentData().isValid())
        filter.resource = m_resource->currentData().toInt();
    // Can throw; the slots that call this run under Messages::guard.
    m_model->open(filter);
    showStatus();
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
}

void HistoryWindow::showStatus()
{
    // Three states: still reading; everything listed, with its count; or only the first pages,
    // with the rows so far. Example: 200 rows read and more in the log shows FirstCount with 200.
    if (m_model->isReading())
        m_find->showCount(m_texts(HistoryText::Reading));
    else if (m_model->atEnd())
        m_find->showCount(m_texts(HistoryText::Count).arg(m_model->rowCount()));
    else
        m_find->showCount(m_texts(HistoryText::FirstCount).arg(m_model->rowCount()));
    // Rows that arrive from a background read get the first one highlighted, unless the user
    // already has a current row.
    if (m_table->selectionModel() && !m_table->currentIndex().isValid() && m_model->rowCount() > 0)
        m_table->selectRow(0);
}

int HistoryWindow::highlightedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    // -1 when nothing is current.
    return current.isValid() ? current.row() : -1;
}

void HistoryWindow::updateRestoreButton()
{
    const int row = highlightedRow();
    m_restoreButton->setEnabled(row >= 0 && restoreKind(m_model->recordAt(row)) != RestoreKind::None);
}

void HistoryWindow::restoreHighlighted()
{
    const int row = highlightedRow();
    if (row < 0)
        return;
    // Copied, so the record stays whole whatever happens to the model's rows during the restore.
    const ChangeRecord record = m_model->recordAt(row);
    switch (restoreKind(record)) {
    case RestoreKind::None:
        return;
    case RestoreKind::Appointment:
        m_appointments->restore(
            record, [this](StoredRow found) { return askRestoreConflict(found, m_texts, this); });
        break;
    case RestoreKind::Resource:
        // False when the resource is already back; nothing changed, so there is no refilter.
        if (!m_resources->restoreDeleted(record)) {
            Messages::show(m_texts(HistoryText::ResourceBackAlready));
            return;
        }
        m_resourcesRestored = true;
        // The resource is listed again, so the list is reread and the box refilled before the
        // resource can be chosen.
        m_resourceList->reopen();
        fillResources();
        break;
    }
    // The restore is the newest change now.
    applyFilter();
}
