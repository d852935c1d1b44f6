/*
 * Builds the booking row of customer, kind and status fields and converts it to and from
 * BookingDetails. Typing in the customer field asks the caller's findCustomers for matches and
 * lists them through a completer. Choosing one records its id together with the name the field
 * then shows, and details links that id only while the text still equals that name. setChoices
 * rebuilds both boxes, with the blank kind first, without losing what they showed.
 */
#include "bookingfields.h"

#include "platform/textlength.h"

#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <algorithm>

namespace {

// Data on each found item: the customer's id, and the plain name the completer writes into the
// field, so the name stored on activation matches the field's text.
constexpr int customerIdRole = Qt::UserRole + 1;
constexpr int nameRole = Qt::UserRole + 2;
// As many customers as the drop-down shows without scrolling far.
constexpr int foundLimit = 20;

QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    QFont font = parent->font();
    font.setBold(true);
    l->setFont(font);
    l->setGeometry(place);
    return l;
}

} // namespace

BookingFields::BookingFields(QWidget *parent)
    : QWidget(parent)
    , m_found(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("BookingFields"));
    label(this, QStringLiteral("lbKunde"), QStringLiteral("Kunde:"), { 0, 4, 56, 16 });
    m_customer = new QLineEdit(this);
    m_customer->setObjectName(QStringLiteral("eKunde"));
    allowAnyLength(m_customer);
    m_customer->setGeometry(58, 0, 200, 24);
    auto *completer = new QCompleter(m_found, m_customer);
    // The search has chosen already; the list shows what it found.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCompletionRole(nameRole);
    m_customer->setCompleter(completer);
    // textEdited fires only on the user's typing, so setValues filling the field starts no search.
    connect(m_customer, &QLineEdit::textEdited, this, &BookingFields::findCustomers);
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
        [this](const QModelIndex &index) {
            m_customerId = index.data(customerIdRole).toInt();
            m_chosenName = index.data(nameRole).toString();
        });

    label(this, QStringLiteral("lbYdelse"), QStringLiteral("Ydelse:"), { 264, 4, 84, 16 });
    m_service = new QComboBox(this);
    m_service->setObjectName(QStringLiteral("cbYdelse"));
    m_service->setGeometry(350, 0, 136, 24);
    connect(m_service, &QComboBox::activated, this, [this](int row) {
        // Row 0 is the blank entry, so row r is service r - 1; choosing the blank emits nothing.
        if (row > 0 && row <= m_choices.services.size())
            emit servicePicked(m_choices.services.at(row - 1));
    });

    label(this, QStringLiteral("lbStatus"), QStringLiteral("Status:"), { 492, 4, 52, 16 });
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("cbStatus"));
    m_status->setGeometry(546, 0, 119, 24);
    setTabOrder(m_customer, m_service);
    setTabOrder(m_service, m_status);
}

void BookingFields::setChoices(const BookingChoices &choices)
{
    // Read before the boxes are cleared, because clearing them would lose the chosen kind and
    // status; the customer link survives because setValues gets the field's text as the chosen
    // name.
    const BookingDetails shown = details();
    m_choices = choices;
    m_service->clear();
    m_service->addItem(QString(), 0);
    for (const Service &s : m_choices.services)
        m_service->addItem(s.name, s.id);
    m_status->clear();
    m_status->addItems(m_choices.statusNames);
    setValues(shown, customerText());
}

void BookingFields::setValues(const BookingDetails &details, const QString &customerText)
{
    m_customerId = details.customer.value_or(0);
    m_chosenName = customerText;
    m_customer->setText(customerText);
    m_found->clear();
    // findData gives -1 for a service that is not in the list, and max with 0 then shows the blank
    // row.
    const int row = details.service ? m_service->findData(*details.service) : 0;
    m_service->setCurrentIndex(std::max(row, 0));
    // The index equals the BookingStatus number, which holds as long as statusNames follow
    // BookingStatus order.
    m_status->setCurrentIndex(int(details.status));
}

BookingDetails BookingFields::details() const
{
    BookingDetails details;
    // After a customer is chosen the text equals m_chosenName and the id is returned; typing one
    // more letter makes them differ, so no customer is linked even though m_customerId is kept.
    if (m_customerId != 0 && m_customer->text() == m_chosenName)
        details.customer = m_customerId;
    const int service = m_service->currentData().toInt();
    if (service != 0)
        details.service = service;
    // currentIndex is -1 while the box is empty, and that is read as status 0.
    details.status = bookingStatusFromNumber(std::max(m_status->currentIndex(), 0));
    return details;
}

QString BookingFields::customerText() const
{
    return m_customer->text();
}

QString BookingFields::customerLabel() const
{
    const std::optional<int> linked = details().customer;
    if (linked && m_choices.findCustomer) {
        if (const std::optional<Customer> c = m_choices.findCustomer(*linked))
            return ::customerLabel(*c);
    }
    return customerText();
}

QWidget *BookingFields::firstField() const
{
    return m_customer;
}

QWidget *BookingFields::lastField() const
{
    return m_status;
}

void BookingFields::findCustomers(const QString &typed)
{
    m_found->clear();
    if (typed.trimmed().isEmpty() || !m_choices.findCustomers)
        return;
    for (const Customer &c : m_choices.findCustomers(typed.trimmed())) {
        auto *item = new QStandardItem(::customerLabel(c));
        item->setData(c.id, customerIdRole);
        item->setData(c.name, nameRole);
        m_found->appendRow(item);
        // At most foundLimit rows are listed, however many matches the lookup returns.
        if (m_found->rowCount() == foundLimit)
            break;
    }
    m_customer->completer()->complete();
}
