#include "appointmentlistwindow.h"

#include "appointmentchanges.h"
#include "data/appointmentlistmodel.h"
#include "data/customertexts.h"
#include "findbar.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/recordtable.h"
#include "platform/windowplacement.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

// A search that answers within this time changes the rows at once; a slower one shows that it
// is searching.
constexpr int showWaitAfterMs = 150;

// Display widths of the columns, in characters.
constexpr int columnCharacters[AppointmentListModel::ColumnCount] = { 50, 18, 18, 50, 50, 10, 10, 5, 10 };

} // namespace

AppointmentListWindow::AppointmentListWindow(std::unique_ptr<AppointmentListModel> model,
    AppointmentChanges *changes, const RegionalSettings &regional, QWidget *parent)
    : QDialog(parent)
    , m_model(model.release())
    , m_changes(changes)
    , m_regional(regional)
    , m_waitShown(new QTimer(this))
{
    m_model->setParent(this);
    setObjectName(QStringLiteral("frmAftaler"));
    setWindowTitle(QStringLiteral("Aftaler"));
    setFont(dialogFont());
    // The client area of a 642 x 348 window with its frame and title bar.
    resize(634, 314);

    auto *tableArea = new QWidget(this);
    tableArea->setObjectName(QStringLiteral("Panel2"));
    m_table = new QTableView(tableArea);
    m_table->setObjectName(QStringLiteral("wwDBGrid1"));
    m_table->setModel(m_model);
    setUpRecordTable(m_table);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUpListing(m_table, columnCharacters);
    auto *gridLayout = new QVBoxLayout(tableArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_table);

    auto *buttonStrip = new QWidget(this);
    buttonStrip->setObjectName(QStringLiteral("Panel1"));
    buttonStrip->setFixedHeight(41);
    m_closeButton = new QPushButton(QStringLiteral("&Luk"), buttonStrip);
    m_closeButton->setObjectName(QStringLiteral("BitBtn1"));
    m_closeButton->setGeometry(552, 8, 75, 25);
    m_deleteButton = new QPushButton(QStringLiteral("&Slet"), buttonStrip);
    m_deleteButton->setObjectName(QStringLiteral("BitBtn2"));
    m_deleteButton->setGeometry(472, 8, 75, 25);
    for (QPushButton *b : { m_closeButton, m_deleteButton }) {
        b->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
        b->setAutoDefault(false);
    }
    setTabOrder(m_closeButton, m_deleteButton);
    m_showCancelled = new QCheckBox(QStringLiteral("Vis aflyste"), buttonStrip);
    m_showCancelled->setObjectName(QStringLiteral("cbVisAflyste"));
    m_showCancelled->setGeometry(8, 10, 200, 20);
    m_showCancelled->setChecked(true);
    m_showCancelled->hide();
    connect(m_showCancelled, &QCheckBox::toggled, this,
        Messages::guard([this](bool on) { m_model->setCancelledShown(on); }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tableArea, 1);
    layout->addWidget(buttonStrip);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_deleteButton, &QPushButton::clicked, this, Messages::guard([this] { deleteHighlighted(); }));
    connect(m_model, &AppointmentListModel::fetchFailed, this,
        [](const QString &text) { Messages::showError(text); });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (m_findEnabled)
            choose(index.row());
    });
    connect(m_model, &AppointmentListModel::answered, this, &AppointmentListWindow::takeAnswer);
    m_waitShown->setSingleShot(true);
    m_waitShown->setInterval(showWaitAfterMs);
    connect(m_waitShown, &QTimer::timeout, this, &AppointmentListWindow::showWait);
    connect(m_model, &QAbstractItemModel::modelReset, this, &AppointmentListWindow::showCount);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AppointmentListWindow::showCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &AppointmentListWindow::showCount);
}

void AppointmentListWindow::setCustomersShown(bool on)
{
    m_model->setCustomersShown(on, m_texts(CustomerText::Customer));
    m_showCancelled->setText(m_texts(CustomerText::ShowCancelled));
    m_showCancelled->setVisible(on);
}

void AppointmentListWindow::setFindEnabled(bool on)
{
    m_findEnabled = on;
    // Made when first wanted: with finding off the window holds no trace of it.
    if (on && !m_find) {
        m_find = new FindBar(m_regional, m_texts, this);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_find);
        connect(m_find, &FindBar::filterChanged, this, Messages::guard([this] { applyFilter(); }));
        connect(m_find, &FindBar::returnPressed, this, [this] {
            // Enter right after typing means the rows of what was typed.
            if (m_model->reading() == AppointmentListModel::Reading::FirstPage)
                m_chooseOnAnswer = true;
            else
                chooseHighlighted();
        });
    }
    if (m_find)
        m_find->setVisible(on);
}

void AppointmentListWindow::suggestFindDate(const QDate &day)
{
    if (m_find)
        m_find->suggestDate(day);
}

std::optional<Appointment> AppointmentListWindow::takeChosen()
{
    return std::exchange(m_chosen, std::nullopt);
}

void AppointmentListWindow::applyFilter()
{
    m_chooseOnAnswer = false;
    m_model->search(m_find->filter());
    m_waitShown->start();
}

void AppointmentListWindow::takeAnswer()
{
    m_waitShown->stop();
    m_waiting = false;
    showCount();
    const QString key = std::exchange(m_highlightOnAnswer, QString());
    if (!m_table->currentIndex().isValid() && m_model->rowCount() > 0) {
        // A new search's rows: the appointment the list was opened on, else the first.
        int row = 0;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            if (m_model->keyAt(r) == key)
                row = r;
        }
        m_table->setCurrentIndex(m_model->index(row, 0));
    }
    if (std::exchange(m_chooseOnAnswer, false))
        chooseHighlighted();
}

void AppointmentListWindow::showWait()
{
    if (m_model->reading() != AppointmentListModel::Reading::FirstPage)
        return;
    // The rows shown answer an older search: they go, and the count line says why none show.
    m_waiting = true;
    m_model->clearRows();
    showCount();
}

void AppointmentListWindow::showCount()
{
    if (!m_findEnabled)
        return;
    if (m_waiting) {
        m_find->showCount(m_texts(82));
        return;
    }
    // Rows come a page at a time: while more may follow, the count says so.
    const int rows = m_model->rowCount();
    const int text = m_model->hasMoreRows() ? 89 : rows == 1 ? 81 : 88;
    m_find->showCount(m_texts(text).arg(rows));
}

void AppointmentListWindow::chooseHighlighted()
{
    const int row = highlightedRow();
    choose(row >= 0 ? row : 0);
}

void AppointmentListWindow::choose(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosen = m_model->appointmentAt(row);
    accept();
}

void AppointmentListWindow::open(int firstResource, int lastResource, const QString &key)
{
    m_chosen.reset();
    if (m_findEnabled) {
        m_find->searchLine()->setFocus();
        // The search keeps what was typed last time; the rows are read anew.
        m_highlightOnAnswer = key;
        applyFilter();
        return;
    }
    m_model->reopen(firstResource, lastResource);
    const int row = rowOfKey(key);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index);
}

int AppointmentListWindow::rowOfKey(const QString &key)
{
    if (key.isEmpty())
        return -1;
    // The rows come a page at a time; read on until the key turns up or the rows end.
    for (int row = 0;; ++row) {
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

int AppointmentListWindow::highlightedRow() const
{
    // The view may hold a current row that is not highlighted (it takes the first row when it
    // gets the focus); only the row the user sees marked counts.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AppointmentListWindow::deleteHighlighted()
{
    const int row = highlightedRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->showRemoval(row, m_changes->remove(m_model->appointmentAt(row), [this](StoredRow) {
        return askDeleteChanged(m_texts, this);
    }));
    // The highlight stays on the row that took the deleted one's place, else the one before.
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_table->setCurrentIndex(m_model->index(qMin(row, rows - 1), 0));
}

void AppointmentListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void AppointmentListWindow::done(int result)
{
    // A search still reading would only keep the database busy.
    m_model->stopReading();
    m_waitShown->stop();
    m_waiting = false;
    QDialog::done(result);
}
