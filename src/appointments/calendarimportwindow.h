#pragma once

#include "data/ical/calendarimport.h"
#include "platform/regionalsettings.h"

#include <QDialog>
#include <functional>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableWidget;
class ResourceLookup;

// The preview of a calendar file's import: the resource it goes to, every event of the file
// with what becomes of it (new, changed, unchanged, kept as the planner has it, cancelled) and
// the counts. Nothing is written here: "&Importer" closes it with OK, and the caller books the
// plan shown. Choosing another resource plans the file again for that one.
class CalendarImportWindow : public QDialog
{
    Q_OBJECT

public:
    // `plan` reads the file's plan for a resource (throws MirvoError or CalendarFileError).
    CalendarImportWindow(std::function<ImportPlan(int resource)> plan, QAbstractItemModel *resources,
        RegionalSettings regional, std::function<QString(int)> texts, QWidget *parent = nullptr);

    // Plans for `resource` and shows it. Throws as `plan` does.
    void showPlan(int resource);
    const ImportPlan &plan() const { return m_plan; }

private:
    std::function<ImportPlan(int)> m_planner;
    RegionalSettings m_regional;
    std::function<QString(int)> m_texts;
    ImportPlan m_plan;
    ResourceLookup *m_resource;
    QTableWidget *m_rows;
    QLabel *m_summary;
    QPushButton *m_import;
};
