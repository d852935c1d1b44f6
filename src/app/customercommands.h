#pragma once

#include "bookingchecks.h"
#include "platform/environment.h"

#include <QDate>
#include <QObject>
#include <functional>

class AppointmentCommands;
class CustomerRegisterWindow;
class PlannerData;
class QAction;
class QWidget;
class ServiceRegisterWindow;

// Customers, kinds of booking and warnings: the menu items "Kunder" and "Ydelser" of "Data",
// shown while customers are turned on, the two register windows they open, and the checks the
// appointment commands and the one door ask before a booking is saved. A booking opened from a
// customer's list is brought into the grid's view by `showInView`.
class CustomerCommands : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAction *customersItem;
        QAction *servicesItem;
        QWidget *parent;
    };

    CustomerCommands(PlannerData &data, AppointmentCommands &appointments, Controls controls,
        TextLookup texts, const Environment &environment,
        std::function<void(int resource, const QDate &date)> showInView);

    // Shows or hides the menu items and the dialog's fields, and turns the warnings on or off;
    // `hours` are the opening hours in use.
    void setEnabled(bool customers, bool warnings, const OpeningHours &hours);
    void openCustomers();
    void openServices();
    const BookingChecks &checks() const { return m_checks; }

private:
    Controls m_controls;
    BookingChecks m_checks;
    CustomerRegisterWindow *m_customers;
    ServiceRegisterWindow *m_services;
};
