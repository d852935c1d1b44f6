#pragma once

#include "data/bookingdetails.h"
#include "data/customer.h"
#include "data/service.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QStandardItemModel;

// What the booking fields offer: customers found as the user types (name and phone), the kinds
// of booking, and the statuses' names in the order of BookingStatus.
struct BookingChoices
{
    std::function<QList<Customer>(const QString &term)> findCustomers;
    std::function<std::optional<Customer>(int id)> findCustomer;
    QList<Service> services;
    QStringList statusNames;
};

// The appointment dialog's row "Kunde:", "Ydelse:", "Status:", shown while customers are in use.
// The customer field completes over name and phone; a customer is linked only when chosen from
// the list (or when the caller finds the typed name). Picking a kind announces it, for the
// dialog to fill its other fields.
class BookingFields : public QWidget
{
    Q_OBJECT

public:
    explicit BookingFields(QWidget *parent = nullptr);

    void setChoices(const BookingChoices &choices);
    void setValues(const BookingDetails &details, const QString &customerText);
    BookingDetails details() const;
    QString customerText() const;
    // The customer as a printed booking names them: name and phone where one is linked, else
    // what the field reads.
    QString customerLabel() const;
    // The ends of the fields' tab order, for the dialog's.
    QWidget *firstField() const;
    QWidget *lastField() const;

signals:
    void servicePicked(const Service &service);

private:
    void findCustomers(const QString &typed);

    BookingChoices m_choices;
    QLineEdit *m_customer = nullptr;
    QStandardItemModel *m_found = nullptr;
    QComboBox *m_service = nullptr;
    QComboBox *m_status = nullptr;
    // The customer chosen and the name the field showed then; typing over it unlinks.
    int m_customerId = 0;
    QString m_chosenName;
};
