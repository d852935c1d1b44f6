/*
 * A dialog that lists appointments in a read-only table with one selected row, fed by
 * AppointmentListModel, which reads rows a page at a time. By default it is a list opened by
 * open() for a range, where the highlighted row can be deleted. After setFindEnabled(true) it is a
 * chooser: a FindBar's filter drives the model, and Enter or activating a row stores that
 * appointment in m_chosen and accepts. The caller then collects it with takeChosen. The count line
 * follows every reset, insertion and removal in the model, and done() emits FormClose once the
 * dialog has closed.
 */
#include "tfrmaftaler.h"

#include "data/appointmentlistmodel.h"
#include "findbar.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/windowplacement.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Display widths of the columns, in characters.
constexpr int columnCharacters[AppointmentListModel::ColumnCount] = { 50, 18, 18, 50, 50, 10, 10, 5, 10 };

} // namespace

TfrmAftaler::TfrmAftaler(QSqlDatabase db, const RegionalSettings &regional, QWidget *parent)
    : QDialog(parent)
    , m_model(new AppointmentListModel(db, regional, this))
    , m_regional(regional)
{
    setObjectName(QStringLiteral("frmAftaler"));
    setWindowTitle(QStringLiteral("Aftaler"));
    setFont(dialogFont());
    resize(642, 348);

    auto *Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    wwDBGrid1 = new QTableView(Panel2);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(m_model);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->verticalHeader()->hide();
    // Rows are the font's height plus 4 pixels, e.g. 13 + 4 = 17.
    wwDBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(wwDBGrid1->font()).height() + 4);
    wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wwDBGrid1->setWordWrap(false);
    QHeaderView *titles = wwDBGrid1->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionsClickable(false);
    // Width of a '0' in the grid's font; at 7 pixels a 50-character column is 50 * 7 + 4 = 354
    // pixels wide.
    const int charWidth = QFontMetrics(wwDBGrid1->font()).horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < AppointmentListModel::ColumnCount; ++column)
        wwDBGrid1->setColumnWidth(column, columnCharacters[column] * charWidth + 4);
    auto *gridLayout = new QVBoxLayout(Panel2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(wwDBGrid1);

    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    BitBtn1 = new QPushButton(QStringLiteral("&Luk"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Fixed coordinates: the buttons stay at x 472 and 552 whatever the dialog's width.
    BitBtn1->setGeometry(552, 8, 75, 25);
    BitBtn2 = new QPushButton(QStringLiteral("&Slet"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(472, 8, 75, 25);
    for (QPushButton *b : { BitBtn1, BitBtn2 }) {
        b->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
        // Without auto-default, a button does not become the one Enter presses just because it has
        // the focus.
        b->setAutoDefault(false);
    }
    setTabOrder(BitBtn1, BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel1);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, Messages::guard([this] { BitBtn2Click(); }));
    connect(m_model, &AppointmentListModel::fetchFailed, this,
        [](const QString &text) { Messages::showError(text); });
    // In list mode, activating a row does nothing.
    connect(wwDBGrid1, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (m_findEnabled)
            choose(index.row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmAftaler::showCount);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TfrmAftaler::showCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmAftaler::showCount);
}

void TfrmAftaler::setFindEnabled(bool on)
{
    m_findEnabled = on;
    // Made when first wanted: with finding off the window holds no trace of it.
    if (on && !m_find) {
        m_find = new FindBar(m_regional, m_texts, this);
        // Goes in at index 0, above the grid; the cast relies on the dialog's layout being the
        // QVBoxLayout made in the constructor.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_find);
        connect(m_find, &FindBar::filterChanged, this, Messages::guard([this] { applyFilter(); }));
        connect(m_find, &FindBar::returnPressed, this, [this] {
            const int row = highlightedRow();
            // Enter with no highlighted row takes the first row; choose ignores it when there are
            // no rows.
            choose(row >= 0 ? row : 0);
        });
    }
    if (m_find)
        m_find->setVisible(on);
}

void TfrmAftaler::suggestFindDate(const QDate &day)
{
    if (m_find)
        m_find->suggestDate(day);
}

std::optional<Appointment> TfrmAftaler::takeChosen()
{
    // Clears the choice as it returns it, so a second call gives nothing.
    return std::exchange(m_chosen, std::nullopt);
}

void TfrmAftaler::applyFilter()
{
    m_model->search(m_find->filter());
    // After each search the first row becomes current, so Enter has a row to take.
    if (m_model->rowCount() > 0)
        wwDBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void TfrmAftaler::showCount()
{
    // In list mode there is no count to show, and m_find may not exist.
    if (!m_findEnabled)
        return;
    // Rows come a page at a time: while more may follow, the count says so.
    const int rows = m_model->rowCount();
    // The text id is picked by whether more rows may still be fetched, and the row count fills its
    // placeholder.
    m_find->showCount(m_texts(m_model->canFetchMore() ? 89 : 88).arg(rows));
}

void TfrmAftaler::choose(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosen = m_model->appointmentAt(row);
    accept();
}

void TfrmAftaler::open(int minMek, int maxMek, const QString &key)
{
    // A choice left from an earlier opening must not be taken as this one's.
    m_chosen.reset();
    if (m_findEnabled) {
        m_find->searchLine()->setFocus();
        // The search keeps what was typed last time; the rows are read anew.
        applyFilter();
        // Only rows the model already holds are searched, and the last match wins. Unlike list
        // mode, there is no scrollTo.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->keyAt(row) == key)
                wwDBGrid1->setCurrentIndex(m_model->index(row, 0));
        }
        return;
    }
    m_model->reopen(minMek, maxMek);
    const int row = rowOfKey(key);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    wwDBGrid1->setCurrentIndex(index);
    wwDBGrid1->scrollTo(index);
}

int TfrmAftaler::rowOfKey(const QString &key)
{
    // An empty key never matches, so no row is made current.
    if (key.isEmpty())
        return -1;
    // The rows come a page at a time; read on until the key turns up or the rows end.
    for (int row = 0;; ++row) {
        // Example: with 50 rows read and row at 50, one more page is fetched. If the count is
        // still 50, the search stops rather than loop forever.
        if (row == m_model->rowCount()) {
            if (!m_model->canFetchMore())
                return -1;
            m_model->fetchMore();
            if (row == m_model->rowCount())
                return -1;
        }
        if (m_model->keyAt(row) == key)
            return row;
    }
}

int TfrmAftaler::highlightedRow() const
{
    // The view may hold a current row that is not highlighted (it takes the first row when it
    // gets the focus); only the row the user sees marked counts.
    const QModelIndexList rows = wwDBGrid1->selectionModel()->selectedRows();
    // Selection is single, so at most one row comes back.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TfrmAftaler::BitBtn2Click()
{
    const int row = highlightedRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The callback is handed the StoredRow but ignores it; whatever askDeleteChanged returns goes
    // back to the model.
    m_model->removeRowChecked(row, [this](StoredRow) { return askDeleteChanged(m_texts, this); });
    // The highlight stays on the row that took the deleted one's place, else the one before.
    const int rows = m_model->rowCount();
    if (rows > 0)
        wwDBGrid1->setCurrentIndex(m_model->index(qMin(row, rows - 1), 0));
}

void TfrmAftaler::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base show, on every showing.
    centreOnScreen(this);
}

void TfrmAftaler::done(int result)
{
    QDialog::done(result);
    // Emitted after the dialog has closed, on both accept and reject.
    emit FormClose();
}
