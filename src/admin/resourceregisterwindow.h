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
class ResourceRegisterTarget;

// The resource register: the list of resources over the main window's resourceList, and the commands
// that create a resource, delete the selected one with the renumbering, and rename the System
// resource. Every command writes at once; closing saves nothing. The name field keeps its text
// from one showing to the next.
class ResourceRegisterWindow : public QDialog
{
    Q_OBJECT

public:
    ResourceRegisterWindow(ResourceListModel *resourceList, ResourceChanges *changes,
        ResourceRegisterTarget *target, QWidget *parent = nullptr);

    // The resource number of the selected row; 0 when the list is empty or nothing is selected.
    int selectedResource() const;
    // Where the register's messages find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }
    // Selects the row of this resource, when there is one.
    void selectResource(int resourceNumber);

    void createResource();
    void deleteResource();
    void renameSystemResource();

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
    ResourceRegisterTarget *m_target = nullptr;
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
