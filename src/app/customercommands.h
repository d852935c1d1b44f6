#pragma once

#include "platform/regionalsettings.h"

#include <QDate>
#include <QObject>
#include <functional>

class CustomerRegisterWindow;
class QAction;
class QWidget;
class RegisterChanges;
class ServiceRegisterWindow;

// The menu items "Kunder" and "Ydelser" of "Data", shown while customers are turned on, and
// the two register windows they open. A booking opened from a customer's list is brought into
// the grid's view by `showInView`.
class CustomerCommands : public QObject
{
    Q_OBJECT

public:
    CustomerCommands(QAction *customers, QAction *services, RegisterChanges *changes,
        std::function<QString(int)> texts, const RegionalSettings &regional,
        std::function<void(int resource, const QDate &date)> showInView, QWidget *parent);

    // Shows or hides the menu items.
    void setEnabled(bool on);
    void openCustomers();
    void openServices();

private:
    QAction *m_customersItem;
    QAction *m_servicesItem;
    CustomerRegisterWindow *m_customers;
    ServiceRegisterWindow *m_services;
};
