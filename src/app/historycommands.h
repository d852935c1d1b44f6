#pragma once

#include "appointments/conflictquestion.h"
#include "platform/regionalsettings.h"

#include <QDate>
#include <functional>

class AppointmentDialog;
class HistoryWindow;
class PlannerData;
class PlannerGrid;
class QAction;
class QWidget;

// The history of changes ([Extra] History): the menu item "Historik" opens it on every change,
// the appointment dialog's button on the changes of the appointment shown. With the feature off
// neither shows, and the window is never made.
class HistoryCommands
{
public:
    struct Controls
    {
        QAction *menuItem;
        AppointmentDialog *dialog;
        PlannerGrid *grid; // its selected appointment is the one the dialog shows
        QWidget *parent;
    };

    // `resourcesRestored` runs after the window closed when a resource came back meanwhile.
    HistoryCommands(PlannerData &data, Controls controls, RegionalSettings regional, TextLookup texts,
        std::function<QDate()> today, std::function<void()> resourcesRestored);
    ~HistoryCommands();

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    void openAll();
    void openForShownAppointment();
    // Made at the first opening.
    HistoryWindow *window() const { return m_window; }

private:
    void open(const QString &rowKey, QWidget *over);

    PlannerData &m_data;
    Controls m_controls;
    RegionalSettings m_regional;
    TextLookup m_texts;
    std::function<QDate()> m_today;
    std::function<void()> m_resourcesRestored;
    bool m_enabled = false;
    HistoryWindow *m_window = nullptr;
};
