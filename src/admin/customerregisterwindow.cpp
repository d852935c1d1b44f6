/*
 * Builds and runs the customer register dialog: a search list on the left, the chosen customer's
 * fields and bookings on the right, and export, erase and close along the foot. Every read and
 * write goes through RegisterChanges. The window keeps m_shown, the record as last read; saving
 * passes it along, and export and erasure act on its id. Search relists on every keystroke and
 * reselects the shown customer, while m_relisting stops that reselection from overwriting fields
 * being edited. An erasure may start a compaction that ends later with RegisterChanges::compacted,
 * tracked through m_erasedText.
 */
#include "customerregisterwindow.h"

#include "admin/customerbookingsmodel.h"
#include "admin/customerlistmodel.h"
#include "admin/registerbutton.h"
#include "admin/saveovershown.h"
#include "appointments/registerchanges.h"
#include "data/customertexts.h"
#include "data/texttable.h"
#include "platform/messages.h"
#include "platform/question.h"
#include "platform/recordtable.h"
#include "platform/textlength.h"
#include "platform/windowplacement.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {

// How many customers the list shows for one search.
constexpr int listedCustomers = 200;

// Both lists share this setup, so a change here affects the customer list and the bookings list
// alike.
QTableView *listView(QWidget *parent, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    setUpRecordTable(view);
    // Names and times are read whole; the last column takes what is left.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    return view;
}

} // namespace

CustomerRegisterWindow::CustomerRegisterWindow(RegisterChanges *changes, QWidget *parent)
    : QDialog(parent)
    , m_changes(changes)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("frmKunder"));
    resize(760, 520);
    buildControls();
    // Runs once here so the window has built-in captions before any text function is set.
    // setTextLookup and setRegionalSettings run it again.
    applyTexts();
}

QString CustomerRegisterWindow::text(int number) const
{
    // Without a text function, a new TextTable is built for each lookup.
    return m_texts ? m_texts(number) : TextTable().lookupText(number);
}

void CustomerRegisterWindow::buildControls()
{
    m_list = new CustomerListModel(this);
    m_bookings = new CustomerBookingsModel(this);

    m_searchLabel = new QLabel(this);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("eKundeSoeg"));
    m_searchLabel->setBuddy(m_searchField);
    m_listView = listView(this, QStringLiteral("gKunder"));
    m_listView->setModel(m_list);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("eKundeNavn"));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("eKundeTelefon"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("eKundeEmail"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("eKundeNote"));
    m_note->setFixedHeight(60);
    for (QLineEdit *field : { m_searchField, m_name, m_phone, m_email })
        allowAnyLength(field);
    m_nameLabel = new QLabel(this);
    m_phoneLabel = new QLabel(this);
    m_emailLabel = new QLabel(this);
    m_noteLabel = new QLabel(this);

    m_bookingsView = listView(this, QStringLiteral("gKundeAftaler"));
    m_bookingsView->setModel(m_bookings);
    m_noShows = new QLabel(this);
    m_noShows->setObjectName(QStringLiteral("lUdeblevet"));

    m_newButton = registerButton(this, QStringLiteral("bKundeNy"));
    m_saveButton = registerButton(this, QStringLiteral("bKundeGem"));
    m_exportButton = registerButton(this, QStringLiteral("bKundeEksport"));
    m_eraseButton = registerButton(this, QStringLiteral("bKundeSlet"));
    m_closeButton = registerButton(this, QStringLiteral("BitBtn1"));
    m_compacting = new QLabel(this);
    m_compacting->setObjectName(QStringLiteral("lKundeSletter"));
    // Its place in the row is kept while hidden, so the row does not move when it shows.
    QSizePolicy keepPlace = m_compacting->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_compacting->setSizePolicy(keepPlace);
    m_compacting->hide();

    auto *left = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_searchField);
    left->addLayout(searchRow);
    left->addWidget(m_listView);

    auto *form = new QFormLayout;
    form->addRow(m_nameLabel, m_name);
    form->addRow(m_phoneLabel, m_phone);
    form->addRow(m_emailLabel, m_email);
    form->addRow(m_noteLabel, m_note);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    auto *recordButtons = new QHBoxLayout;
    recordButtons->addWidget(m_newButton);
    recordButtons->addWidget(m_saveButton);
    recordButtons->addStretch();
    right->addLayout(recordButtons);
    right->addWidget(m_bookingsView);
    right->addWidget(m_noShows);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_exportButton);
    foot->addWidget(m_eraseButton);
    foot->addWidget(m_compacting);
    foot->addStretch();
    foot->addWidget(m_closeButton);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(foot);

    // Every keystroke runs a full search, and a failure is handled by Messages::guard instead of
    // leaving the slot.
    connect(m_searchField, &QLineEdit::textChanged, this, Messages::guard([this] { search(); }));
    // Moving the list's current row loads that customer. showCustomer ignores the call while a
    // relist is under way.
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        Messages::guard(
            [this](const QModelIndex &current, const QModelIndex &) { showCustomer(current.row()); }));
    // A double-click on a bookings row passes that row's appointment out through bookingChosen.
    // Clicks outside any row give an invalid index and are ignored.
    connect(m_bookingsView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit bookingChosen(m_bookings->bookingAt(index.row()));
    });
    connect(m_newButton, &QPushButton::clicked, this, [this] { newCustomer(); });
    connect(m_saveButton, &QPushButton::clicked, this, Messages::guard([this] { saveCustomer(); }));
    connect(m_exportButton, &QPushButton::clicked, this, Messages::guard([this] { exportCustomer(); }));
    connect(m_eraseButton, &QPushButton::clicked, this, Messages::guard([this] { eraseCustomer(); }));
    // Close accepts the dialog without saving the fields.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Stays connected for the window's lifetime. compactionOver ignores the signal unless this
    // window's erasure is waiting for it.
    connect(m_changes, &RegisterChanges::compacted, this,
        Messages::guard([this](const QString &reason) { compactionOver(reason); }));
}

void CustomerRegisterWindow::setTextLookup(std::function<QString(int)> texts)
{
    m_texts = std::move(texts);
    applyTexts();
}

void CustomerRegisterWindow::setRegionalSettings(const RegionalSettings &regional)
{
    m_regional = regional;
    applyTexts();
}

void CustomerRegisterWindow::applyTexts()
{
    const auto texts = [this](int number) { return text(number); };
    setWindowTitle(text(CustomerText::Customers));
    m_searchLabel->setText(text(CustomerText::Search));
    m_nameLabel->setText(text(CustomerText::Name));
    m_phoneLabel->setText(text(CustomerText::Phone));
    m_emailLabel->setText(text(CustomerText::Email));
    m_noteLabel->setText(text(CustomerText::Note));
    m_newButton->setText(text(CustomerText::New));
    m_saveButton->setText(text(CustomerText::Save));
    m_exportButton->setText(text(CustomerText::Export));
    m_eraseButton->setText(text(CustomerText::Erase));
    m_closeButton->setText(text(18));
    m_compacting->setText(text(CustomerText::Compacting));
    m_list->setTexts(texts);
    m_bookings->setTexts(texts, m_regional);
    // The no-show count is set again here so the label follows a change of texts.
    m_noShows->setText(text(CustomerText::NoShows).arg(m_bookings->noShows()));
}

void CustomerRegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for centre the window and search. Shows from the window system,
    // such as restoring it, keep the user's placement and list.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    Messages::guarded([this] { search(); });
}

void CustomerRegisterWindow::search()
{
    // When no customer is shown, the id is 0 and is used as the id to reselect.
    const int shownId = m_shown ? m_shown->id : 0;
    // The fields stay as they are while the list is read anew: they may hold what the user typed.
    m_relisting = true;
    // Clears the flag even when the search throws, so showCustomer is not blocked afterwards.
    const auto relisted = qScopeGuard([this] { m_relisting = false; });
    // At most listedCustomers matches are listed.
    m_list->setCustomers(m_changes->searchCustomers(m_searchField->text(), listedCustomers));
    const int row = m_list->rowOf(shownId);
    // Any row change this causes arrives while m_relisting is still set, so the fields keep what
    // the user typed. If the shown customer no longer matches, no row is selected.
    if (row >= 0)
        m_listView->selectRow(row);
}

void CustomerRegisterWindow::showCustomer(int row)
{
    // Out-of-range rows are ignored, including -1 when there is no current row.
    if (m_relisting || row < 0 || row >= m_list->rowCount())
        return;
    // Read anew: another workstation may have changed the record since the list was read.
    m_shown = m_changes->customer(m_list->customerAt(row).id);
    // When that id can no longer be read, the fields are emptied as for a new customer.
    if (!m_shown) {
        newCustomer();
        return;
    }
    m_name->setText(m_shown->name);
    m_phone->setText(m_shown->phone);
    m_email->setText(m_shown->email);
    m_note->setPlainText(m_shown->note);
    showBookings();
}

void CustomerRegisterWindow::showBookings()
{
    // The clock is read now, so coming and past are split at this moment. With no shown customer
    // the bookings list is emptied.
    m_bookings->setBookings(m_shown ? m_changes->bookingsOf(m_shown->id) : QList<Appointment>(), m_clock());
    m_noShows->setText(text(CustomerText::NoShows).arg(m_bookings->noShows()));
}

void CustomerRegisterWindow::newCustomer()
{
    // With m_shown empty, the next save has no read record to change.
    m_shown.reset();
    m_listView->clearSelection();
    for (QLineEdit *field : { m_name, m_phone, m_email })
        field->clear();
    m_note->clear();
    showBookings();
    m_name->setFocus();
}

void CustomerRegisterWindow::saveCustomer()
{
    // The id is left 0; the values carry only what the fields hold.
    const Customer values { 0, m_name->text().trimmed(), m_phone->text().trimmed(), m_email->text().trimmed(),
        m_note->toPlainText() };
    // A name that is blank or only spaces saves nothing and shows no message.
    if (values.name.isEmpty())
        return;
    // saveOverShown gets the record as read and the new values, plus a create callback and an edit
    // callback into RegisterChanges. A false result is reported below as a change made elsewhere.
    const bool saved = saveOverShown(
        m_shown, values, [this](const Customer &c) { return m_changes->createCustomer(c); },
        [this](const Customer &read, const Customer &c) { return m_changes->editCustomer(read, c); });
    // Nothing was written; the fields keep what the user typed, the list shows what is stored.
    if (!saved)
        Messages::show(text(CustomerText::ChangedElsewhere));
    // Runs whether or not the save went through. The list then shows the stored values, while
    // m_relisting keeps the typed fields from being reloaded.
    search();
}

void CustomerRegisterWindow::exportCustomer()
{
    if (!m_shown)
        return;
    const QString suggested = QDir::home().filePath(m_shown->name + QStringLiteral(".txt"));
    const QString path = m_chooseExportPath
        ? m_chooseExportPath(suggested)
        : QFileDialog::getSaveFileName(this, text(CustomerText::Export), suggested);
    // An empty path exports nothing and shows no message, whether the dialog was cancelled or the
    // chooser returned nothing.
    if (path.isEmpty())
        return;
    // The export gets the window's text function, so its captions match the interface texts. A
    // false result is reported as a change made elsewhere.
    if (m_changes->exportCustomer(m_shown->id, path, [this](int number) { return text(number); }))
        Messages::show(text(CustomerText::Exported).arg(QDir::toNativeSeparators(path)));
    else
        Messages::show(text(CustomerText::ChangedElsewhere));
}

void CustomerRegisterWindow::eraseCustomer()
{
    if (!m_shown)
        return;
    // The name is copied first because newCustomer below resets m_shown.
    const QString name = m_shown->name;
    const QString answer = askQuestion(QStringLiteral("EraseCustomerQuestion"),
        text(CustomerText::EraseQuestion).arg(name), QString(),
        { { QStringLiteral("no"), text(CustomerText::No) },
            { QStringLiteral("yes"), text(CustomerText::Yes) } },
        QStringLiteral("no"), this);
    // No is the default answer; anything but yes cancels.
    if (answer != QLatin1String("yes"))
        return;
    // The fields and list are reset before any message, so the customer leaves the view even when
    // the erasure found nothing.
    const CustomerErasure erased = m_changes->eraseCustomer(m_shown->id);
    newCustomer();
    search();
    // The name fills the lowest-numbered placeholder of the Erased text and the count of erased
    // bookings the next. While the file is compacting, that message waits for compactionOver.
    if (!erased.found)
        Messages::show(text(CustomerText::ChangedElsewhere));
    else if (m_changes->isCompacting())
        awaitCompaction(text(CustomerText::Erased).arg(name).arg(erased.bookings));
    else
        Messages::show(text(CustomerText::Erased).arg(name).arg(erased.bookings));
}

void CustomerRegisterWindow::awaitCompaction(const QString &erased)
{
    // The rows are gone already; the window stays usable while the file is rewritten.
    m_erasedText = erased;
    // The erase button stays off until compactionOver turns it back on.
    m_eraseButton->setEnabled(false);
    m_compacting->show();
    setCursor(Qt::BusyCursor);
}

void CustomerRegisterWindow::compactionOver(const QString &reason)
{
    // An empty m_erasedText means no erasure is waiting, so a compacted signal that arrives then
    // is ignored.
    if (m_erasedText.isEmpty())
        return;
    // Taken and cleared in one step, so a second signal shows nothing.
    const QString erased = std::exchange(m_erasedText, QString());
    m_eraseButton->setEnabled(true);
    m_compacting->hide();
    unsetCursor();
    // A non-empty reason adds the CompactionLate text to the erasure message; the reason's own
    // text is not shown.
    Messages::show(
        reason.isEmpty() ? erased : erased + QLatin1Char(' ') + text(CustomerText::CompactionLate));
}
