#pragma once

#include "platform/regionalsettings.h"

#include <QDate>
#include <QString>
#include <functional>

class AppointmentDialog;
class BookingChecks;
class AppointmentListWindow;
class PlannerData;
class PlannerGrid;
class QWidget;
class ViewDisplay;

// The appointment commands: create or edit, delete, the grid's right-clicks and double-clicks,
// and the appointment list. Every change goes through AppointmentChanges, which the grid
// follows.
class AppointmentCommands
{
public:
    struct Windows
    {
        AppointmentDialog *dialog;
        AppointmentListWindow *list;
        QWidget *parent; // of the questions put to the user
    };

    AppointmentCommands(ViewDisplay &display, PlannerData &data, PlannerGrid *grid, Windows windows,
        RegionalSettings regional, std::function<QString(int)> lookupText);

    void createOrEditAppointment();
    void deleteAppointment();
    void editAppointment(const QString &key);
    void openAppointmentList();
    // Where an appointment chosen in the list is brought into view: its date and resource.
    void setShowInView(std::function<void(int resource, const QDate &date)> show)
    {
        m_showInView = std::move(show);
    }

    // Customers, kinds, status and warnings, where the window has them.
    void setBookingChecks(const BookingChecks *checks) { m_checks = checks; }

private:
    ViewDisplay &m_display;
    PlannerData &m_data;
    PlannerGrid *m_grid;
    Windows m_windows;
    RegionalSettings m_regional;
    std::function<QString(int)> m_lookupText;
    std::function<void(int, const QDate &)> m_showInView;
    const BookingChecks *m_checks = nullptr;
};
