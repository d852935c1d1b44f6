/*
 * Wires the customer and service register windows to their menu items and hands the booking checks
 * to the appointment commands. Both windows are made once in the constructor, parented to the main
 * window, and each trigger opens one modally. Choosing a booking in the customer register closes
 * it and moves the grid to that booking's day and resource.
 */
#include "customercommands.h"

#include "admin/customerregisterwindow.h"
#include "admin/serviceregisterwindow.h"
#include "appointmentcommands.h"
#include "plannerdata.h"
#include "platform/messages.h"

#include <QAction>

CustomerCommands::CustomerCommands(PlannerData &data, AppointmentCommands &appointments, Controls controls,
    TextLookup texts, const Environment &environment,
    std::function<void(int resource, const QDate &date)> showInView)
    : QObject(controls.parent)
    , m_controls(controls)
    , m_checks(data, environment.regional, texts, environment.now, controls.parent)
    , m_customers(new CustomerRegisterWindow(&data.registerChanges(), controls.parent))
    , m_services(new ServiceRegisterWindow(&data.registerChanges(), controls.parent))
{
    m_customers->setTextLookup(texts);
    m_customers->setRegionalSettings(environment.regional);
    m_services->setTextLookup(texts);
    // The register closes and the grid shows the booking's day and resource.
    connect(m_customers, &CustomerRegisterWindow::bookingChosen, this,
        Messages::guard([this, showInView](const Appointment &booking) {
            // accept() closes the modal register first, so the grid's new day and resource are not
            // hidden behind it.
            m_customers->accept();
            showInView(booking.resource, booking.start.date());
        }));
    connect(m_controls.customersItem, &QAction::triggered, this, [this] { openCustomers(); });
    connect(m_controls.servicesItem, &QAction::triggered, this, [this] { openServices(); });
    appointments.setBookingChecks(&m_checks);
    // Starts with customers and warnings off and empty opening hours, so both menu items stay
    // hidden until setEnabled is called again.
    setEnabled(false, false, {});
}

void CustomerCommands::setEnabled(bool customers, bool warnings, const OpeningHours &hours)
{
    m_controls.customersItem->setVisible(customers);
    m_controls.servicesItem->setVisible(customers);
    m_checks.setCustomersOn(customers);
    m_checks.setWarningsOn(warnings, hours);
}

void CustomerCommands::openCustomers()
{
    m_customers->exec();
}

void CustomerCommands::openServices()
{
    m_services->exec();
}
