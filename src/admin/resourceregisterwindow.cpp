#include "resourceregisterwindow.h"

#include "admin/htmlbutton.h"
#include "admin/resourcechanges.h"
#include "admin/resourcename.h"
#include "data/resourcelistmodel.h"
#include "data/texttable.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/recordtable.h"
#include "platform/textlength.h"
#include "platform/windowplacement.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <algorithm>

namespace {

// "The resource was deleted on another workstation. Nothing was deleted."
constexpr int ResourceGoneText = 75;

HtmlButton *commandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *button = new HtmlButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Enter in the name field must not run a command.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ResourceRegisterWindow::ResourceRegisterWindow(
    ResourceListModel *resourceList, ResourceChanges *changes, QWidget *parent)
    : QDialog(parent)
    , m_resourceList(resourceList)
    , m_changes(changes)
{
    setObjectName(QStringLiteral("frmRessourcer"));
    setWindowTitle(QStringLiteral("Ressourcer"));
    setFont(dialogFont());
    // The client area of a 497 x 284 window with its frame and title bar.
    setFixedSize(489, 250);
    buildControls();
}

void ResourceRegisterWindow::buildControls()
{
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("wwDBGrid2"));
    m_table->setGeometry(0, 0, 489, 129);
    m_table->setFont(pixelFont(QStringLiteral("Arial"), 13));
    setUpRecordTable(m_table);
    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_table->font()).height() + 4);
    QHeaderView *titles = m_table->horizontalHeader();
    titles->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    titles->setStretchLastSection(true);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: white; "
                                         "border: none; border-right: 1px solid silver; "
                                         "border-bottom: 1px solid silver; padding-left: 2px; }"));
    // The selected row stays marked while the name field has the focus.
    QPalette palette = m_table->palette();
    for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_table->setPalette(palette);
    if (m_resourceList) {
        m_table->setModel(m_resourceList);
        for (int column = 0; column < m_resourceList->columnCount(); ++column)
            m_table->setColumnHidden(column, column != ResourceListModel::NameColumn);
        // Connected after the view's own reset handling, so the view is reset when this runs.
        connect(m_resourceList, &QAbstractItemModel::modelAboutToBeReset, this,
            &ResourceRegisterWindow::rememberSelection);
        connect(
            m_resourceList, &QAbstractItemModel::modelReset, this, &ResourceRegisterWindow::restoreSelection);
        restoreSelection();
    }

    m_nameLabel = new QLabel(QStringLiteral("Navn på ressource"), this);
    m_nameLabel->setObjectName(QStringLiteral("Label4"));
    m_nameLabel->setFont(pixelFont(QStringLiteral("Arial"), 11, true));
    m_nameLabel->setGeometry(8, 141, 130, 16);

    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("eInsertMekNavn"));
    allowAnyLength(m_nameField);
    m_nameField->setGeometry(144, 138, 337, 22);
    m_nameLabel->setBuddy(m_nameField);

    // Rename, create, delete from left to right under the name field.
    m_renameSystemButton = commandButton(this, QStringLiteral("HTMLButton2"),
        QStringLiteral("<FONT size=\"10\"><P align=\"left\">Om&døb system ressource</P></FONT>"),
        { 8, 172, 177, 33 });
    m_createButton = commandButton(this, QStringLiteral("bOpretMek"),
        QStringLiteral("<FONT size=\"10\">&Opret</FONT>"), { 193, 172, 140, 33 });
    m_deleteButton = commandButton(this, QStringLiteral("HTMLButton1"),
        QStringLiteral("<FONT size=\"10\">&Slet</FONT>"), { 341, 172, 140, 33 });
    // A command that fails shows the error and leaves the window open, the name field as typed.
    connect(m_renameSystemButton, &QPushButton::clicked, this,
        Messages::guard([this] { renameSystemResource(); }));
    connect(m_createButton, &QPushButton::clicked, this, Messages::guard([this] { createResource(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, Messages::guard([this] { deleteResource(); }));

    m_closeButton = addCloseStrip(this, 217, 489);
}

void ResourceRegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnScreen(this);
}

int ResourceRegisterWindow::selectedResource() const
{
    if (!m_resourceList || !m_table->selectionModel())
        return 0;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : m_resourceList->resourceNumberAt(rows.first().row());
}

void ResourceRegisterWindow::selectResource(int resourceNumber)
{
    if (m_resourceList)
        selectRow(m_resourceList->rowOfResourceNumber(resourceNumber));
}

void ResourceRegisterWindow::rememberSelection()
{
    const QModelIndexList rows
        = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    m_selectedRow = rows.isEmpty() ? -1 : rows.first().row();
    m_selectedResource = m_selectedRow < 0 ? -1 : m_resourceList->resourceNumberAt(m_selectedRow);
}

void ResourceRegisterWindow::restoreSelection()
{
    // The same resource when it is still there, else the row nearest to where the selection was.
    int row = m_selectedResource < 0 ? -1 : m_resourceList->rowOfResourceNumber(m_selectedResource);
    if (row < 0)
        row = std::clamp(m_selectedRow, 0, std::max(0, m_resourceList->count() - 1));
    selectRow(row);
}

void ResourceRegisterWindow::selectRow(int row)
{
    if (!m_resourceList || row < 0 || row >= m_resourceList->count())
        return;
    const QModelIndex index = m_resourceList->index(row, ResourceListModel::NameColumn);
    m_table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
}

void ResourceRegisterWindow::createResource()
{
    const QString name = trimmedResourceName(m_nameField->text());
    if (name.isEmpty() || !m_changes)
        return;
    const int number = m_changes->create(name);
    m_resourceList->reopen();
    selectRow(m_resourceList->rowOfResourceNumber(number));
}

void ResourceRegisterWindow::deleteResource()
{
    const QModelIndexList rows
        = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    // Resource 0 is the System resource, which stays.
    if (rows.isEmpty() || !m_changes || m_resourceList->resourceNumberAt(rows.first().row()) == 0)
        return;
    // By the row's identity: another copy may have renumbered the resources since the list was
    // read, and the number shown would then name another resource.
    if (!m_changes->removeRow(m_resourceList->idAt(rows.first().row())))
        Messages::show(m_texts ? m_texts(ResourceGoneText) : TextTable().lookupText(ResourceGoneText));
    // Either way the register and the main window catch up with the resources as they are now.
    emit resourceDeleted();
    backToFirstRow();
}

void ResourceRegisterWindow::renameSystemResource()
{
    const QString name = trimmedResourceName(m_nameField->text());
    if (name.isEmpty() || !m_changes)
        return;
    m_changes->renameSystemResource(name);
    emit systemResourceRenamed();
    backToFirstRow();
}

void ResourceRegisterWindow::backToFirstRow()
{
    // The list was read anew: it starts over on its first row, the System resource, which
    // "&Slet" leaves alone, so a second press cannot delete the next resource.
    selectRow(0);
}
