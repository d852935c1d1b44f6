#pragma once

#include <QDialog>
#include <functional>

class HtmlButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ResourceListModel;
class ResourceChanges;

// The resource register: the list of resources over the main window's resourceList, and the commands
// that create a resource, delete the selected one with the renumbering, and rename the System
// resource. Every command writes at once; closing saves nothing. The name field keeps its text
// from one showing to the next. After a deletion or a rename the window says so by a signal,
// on which the main window catches up.
class ResourceRegisterWindow : public QDialog
{
    Q_OBJECT

public:
    ResourceRegisterWindow(
        ResourceListModel *resourceList, ResourceChanges *changes, QWidget *parent = nullptr);

    // The resource number of the selected row; 0 when the list is empty or nothing is selected.
    int selectedResource() const;
    // Where the register's messages find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }
    // Selects the row of this resource, when there is one.
    void selectResource(int resourceNumber);

    void createResource();
    void deleteResource();
    void renameSystemResource();

signals:
    // "&Slet" ran: a resource was deleted here, or was gone already (deleted or renumbered on
    // another workstation). Either way the resources and appointments shown are out of date.
    void resourceDeleted();
    // The System resource has a new name.
    void systemResourceRenamed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void rememberSelection();
    void restoreSelection();
    void backToFirstRow();
    void selectRow(int row);

    ResourceListModel *m_resourceList = nullptr;
    ResourceChanges *m_changes = nullptr;
    // The selection as it was before resourceList was last re-read.
    int m_selectedResource = -1;
    int m_selectedRow = -1;
    std::function<QString(int)> m_texts;

    QTableView *m_table = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameField = nullptr;
    HtmlButton *m_renameSystemButton = nullptr; // rename System
    HtmlButton *m_createButton = nullptr;
    HtmlButton *m_deleteButton = nullptr; // delete
    QPushButton *m_closeButton = nullptr;
};
