#pragma once

#include "appointments/conflictquestion.h"
#include "platform/regionalsettings.h"

#include <QDialog>
#include <memory>

class AppointmentChanges;
class FindBar;
class HistoryModel;
class QComboBox;
class QPushButton;
class QTableView;
class ResourceChanges;
class ResourceListModel;

// The window "Historik": every change of the appointments and resources, newest first, with
// when, on which workstation, by whom, what it was and what it became; narrowed to a text, a
// date range and a resource. "&Gendan" brings back the highlighted change's appointment as it
// was before that change (a deleted one included), or undoes the deletion of a resource with
// its appointments and numbering, through the same doors as every other change.
class HistoryWindow : public QDialog
{
    Q_OBJECT

public:
    // Lists the rows of `model`, which it keeps; restores through `appointments` and
    // `resources`; offers the resources of `resourceList` to narrow by.
    HistoryWindow(std::unique_ptr<HistoryModel> model, AppointmentChanges *appointments,
        ResourceChanges *resources, ResourceListModel *resourceList, const RegionalSettings &regional,
        const TextLookup &texts, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Lists every change anew, or, given a key, only those of that appointment; the date range
    // offers `today`. Throws MirvoError.
    void open(const QDate &today, const QString &rowKey = {});

    HistoryModel *model() const { return m_model; }
    // Whether a resource came back since the window was opened: the register changed.
    bool resourcesRestored() const { return m_resourcesRestored; }

public slots:
    void restoreHighlighted();

private:
    void applyFilter();
    void showStatus();
    void updateRestoreButton();
    void fillResources();
    int highlightedRow() const;

    HistoryModel *m_model;
    AppointmentChanges *m_appointments;
    ResourceChanges *m_resources;
    ResourceListModel *m_resourceList;
    TextLookup m_texts;
    QString m_rowKey;
    bool m_resourcesRestored = false;
    FindBar *m_find;
    QComboBox *m_resource;
    QTableView *m_table;
    QPushButton *m_restoreButton;
    QPushButton *m_closeButton;
};
