#include "customercommands.h"

#include "admin/customerregisterwindow.h"
#include "admin/serviceregisterwindow.h"
#include "platform/messages.h"

#include <QAction>

CustomerCommands::CustomerCommands(QAction *customers, QAction *services, RegisterChanges *changes,
    std::function<QString(int)> texts, const RegionalSettings &regional,
    std::function<void(int resource, const QDate &date)> showInView, QWidget *parent)
    : QObject(parent)
    , m_customersItem(customers)
    , m_servicesItem(services)
    , m_customers(new CustomerRegisterWindow(changes, parent))
    , m_services(new ServiceRegisterWindow(changes, parent))
{
    m_customers->setTextLookup(texts);
    m_customers->setRegionalSettings(regional);
    m_services->setTextLookup(texts);
    // The register closes and the grid shows the booking's day and resource.
    connect(m_customers, &CustomerRegisterWindow::bookingChosen, this,
        Messages::guard([this, showInView](const Appointment &booking) {
            m_customers->accept();
            showInView(booking.resource, booking.start.date());
        }));
    connect(m_customersItem, &QAction::triggered, this, [this] { openCustomers(); });
    connect(m_servicesItem, &QAction::triggered, this, [this] { openServices(); });
    setEnabled(false);
}

void CustomerCommands::setEnabled(bool on)
{
    m_customersItem->setVisible(on);
    m_servicesItem->setVisible(on);
}

void CustomerCommands::openCustomers()
{
    m_customers->exec();
}

void CustomerCommands::openServices()
{
    m_services->exec();
}
