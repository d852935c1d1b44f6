/*
 * Lists the kinds of booking and edits them one at a time through RegisterChanges. Selecting a row
 * copies that kind into m_shown and the fields; "New" clears m_shown, so the next save creates
 * instead of editing. Saving goes through saveOverShown and then re-reads the list with reload,
 * which selects the shown kind again by its id. The captions come from a number-to-text lookup, or
 * from TextTable when none is set. Each showing re-centres the window and reloads.
 */
#include "serviceregisterwindow.h"

#include "admin/registerbutton.h"
#include "admin/saveovershown.h"
#include "appointments/colourpicker.h"
#include "appointments/registerchanges.h"
#include "data/customertexts.h"
#include "data/texttable.h"
#include "platform/messages.h"
#include "platform/recordtable.h"
#include "platform/textlength.h"
#include "platform/windowplacement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Texts the window shares with others: "&Slet", "&Luk".
constexpr int DeleteText = 17;
constexpr int CloseText = 18;

} // namespace

ServiceRegisterWindow::ServiceRegisterWindow(RegisterChanges *changes, QWidget *parent)
    : QDialog(parent)
    , m_changes(changes)
{
    setObjectName(QStringLiteral("frmYdelser"));
    // A starting size only; the layouts built next place the controls, so the window can be
    // resized.
    resize(520, 380);
    buildControls();
    // Must follow buildControls, because applyTexts writes into the labels, buttons and model
    // created there.
    applyTexts();
}

QString ServiceRegisterWindow::text(int number) const
{
    // Without a lookup set through setTextLookup, each text is read from a fresh TextTable.
    return m_texts ? m_texts(number) : TextTable().lookupText(number);
}

void ServiceRegisterWindow::buildControls()
{
    // Three columns in this order: name, minutes, and a colour swatch. The header captions are set
    // in applyTexts.
    m_model = new QStandardItemModel(0, 3, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("gYdelser"));
    m_view->setModel(m_model);
    setUpRecordTable(m_view);
    m_view->horizontalHeader()->setStretchLastSection(true);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("eYdelseNavn"));
    allowAnyLength(m_name);
    m_minutes = new QSpinBox(this);
    m_minutes->setObjectName(QStringLiteral("eYdelseMinutter"));
    // Up to a whole day: a booking ends on the day it starts.
    m_minutes->setRange(5, 1440);
    // The steps run 5, 10, 15 up to 1440, all whole multiples of 5 within the range.
    m_minutes->setSingleStep(5);
    m_minutes->setValue(30);
    m_colour = new ColourPicker(this);
    m_colour->setObjectName(QStringLiteral("eYdelseFarve"));
    m_colour->setColour(ColourPicker::SkyBlue);
    m_nameLabel = new QLabel(this);
    m_minutesLabel = new QLabel(this);
    m_colourLabel = new QLabel(this);

    m_newButton = registerButton(this, QStringLiteral("bYdelseNy"));
    m_saveButton = registerButton(this, QStringLiteral("bYdelseGem"));
    m_deleteButton = registerButton(this, QStringLiteral("bYdelseSlet"));
    m_closeButton = registerButton(this, QStringLiteral("BitBtn1"));

    auto *form = new QFormLayout;
    form->addRow(m_nameLabel, m_name);
    form->addRow(m_minutesLabel, m_minutes);
    form->addRow(m_colourLabel, m_colour);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_newButton, m_saveButton, m_deleteButton })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_view);
    all->addLayout(form);
    all->addLayout(buttons);

    // Any change of the current row, whether by mouse, keys or reload's selectRow, fills the
    // fields through showService.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { showService(current.row()); });
    connect(m_newButton, &QPushButton::clicked, this, [this] { newService(); });
    // Save and delete run under Messages::guard, so a thrown error is shown and the fields keep
    // what was typed.
    connect(m_saveButton, &QPushButton::clicked, this, Messages::guard([this] { saveService(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, Messages::guard([this] { removeService(); }));
    // Closing only accepts; nothing unsaved in the fields is stored.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ServiceRegisterWindow::setTextLookup(std::function<QString(int)> texts)
{
    m_texts = std::move(texts);
    // Re-applied at once so a lookup set after construction also renames the controls already
    // built.
    applyTexts();
}

void ServiceRegisterWindow::applyTexts()
{
    setWindowTitle(text(CustomerText::Services));
    m_nameLabel->setText(text(CustomerText::Name));
    m_minutesLabel->setText(text(CustomerText::Minutes));
    m_colourLabel->setText(text(CustomerText::Colour));
    m_newButton->setText(text(CustomerText::New));
    m_saveButton->setText(text(CustomerText::Save));
    m_deleteButton->setText(text(DeleteText));
    m_closeButton->setText(text(CloseText));
    m_model->setHorizontalHeaderLabels(
        { text(CustomerText::Name), text(CustomerText::Minutes), text(CustomerText::Colour) });
}

void ServiceRegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event sent by the window system is skipped, so such an event neither moves the window
    // nor re-reads the list.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // Reading runs guarded: a database error is shown instead of escaping from the show event.
    Messages::guarded([this] { reload(); });
}

void ServiceRegisterWindow::reload()
{
    // The id is taken before the model is cleared. Clearing sends currentRowChanged with row -1,
    // which showService ignores, so m_shown survives the clear.
    const int shownId = m_shown ? m_shown->id : 0;
    m_services = m_changes->services();
    m_model->setRowCount(0);
    int shownRow = -1;
    for (const Service &s : m_services) {
        auto *swatch = new QStandardItem;
        // The colour number is turned into a QColor and shown as the cell's decoration, with no
        // text in the cell.
        swatch->setData(ColourPicker::toQColor(int(s.colour)), Qt::DecorationRole);
        m_model->appendRow(
            { new QStandardItem(s.name), new QStandardItem(QString::number(s.minutes)), swatch });
        // The kind that was shown is found again by id, not by row, so it is still found after a
        // rename or after another workstation adds kinds.
        if (s.id == shownId)
            shownRow = m_model->rowCount() - 1;
    }
    // Selecting the row makes it current, and through the connection showService refills the
    // fields from the copy just read. When the kind is gone, nothing is selected and the fields
    // stay as they were.
    if (shownRow >= 0)
        m_view->selectRow(shownRow);
}

void ServiceRegisterWindow::showService(int row)
{
    // Rows outside m_services are ignored, among them the -1 sent while the model is cleared or
    // has no current row.
    if (row < 0 || row >= m_services.size())
        return;
    m_shown = m_services.at(row);
    m_name->setText(m_shown->name);
    m_minutes->setValue(m_shown->minutes);
    m_colour->setColour(int(m_shown->colour));
}

void ServiceRegisterWindow::newService()
{
    // With m_shown empty, saveOverShown takes its create branch on the next save.
    m_shown.reset();
    m_view->clearSelection();
    m_name->clear();
    m_minutes->setValue(30);
    m_colour->setColour(ColourPicker::SkyBlue);
    m_name->setFocus();
}

void ServiceRegisterWindow::saveService()
{
    // The id stays 0 here; saveOverShown sets it from the created or edited record. For example, a
    // name of "  Klip " is stored as "Klip", and a name of only spaces saves nothing.
    const Service values { 0, m_name->text().trimmed(), m_minutes->value(), m_colour->colour() };
    if (values.name.isEmpty())
        return;
    // Creates when nothing is shown. Otherwise it edits against the record as it was read, and a
    // change made elsewhere makes the edit answer false.
    const bool saved = saveOverShown(
        m_shown, values, [this](const Service &s) { return m_changes->createService(s); },
        [this](const Service &read, const Service &s) { return m_changes->editService(read, s); });
    // When saving fails, m_shown is unchanged, so saving again tries the same edit once more.
    if (!saved)
        Messages::show(text(CustomerText::ChangedElsewhere));
    // Re-read in either case; after a create, m_shown holds the new id, so reload selects the new
    // row.
    reload();
}

void ServiceRegisterWindow::removeService()
{
    // Deletes only a kind that is shown; with the fields cleared by New there is nothing to
    // delete.
    if (!m_shown)
        return;
    m_changes->removeService(m_shown->id);
    // Clears m_shown before the reload, so the list comes back with no row selected and the fields
    // empty for a new kind.
    newService();
    reload();
}
