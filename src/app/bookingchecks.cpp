/*
 * Joins the customer register and the booking warnings to the path an appointment takes when it is
 * saved. setWarningsOn installs three checks on AppointmentChanges and its series part. They
 * gather questions through saveQuestions, seriesQuestions and findClashes, then ask them in a
 * modal yes/no box and throw UserDeclined at a no, so that the write does not go ahead. The dialog
 * side uses choices, fillDraft and prepareSave, which depend on the customers flag and, in the
 * case of prepareSave, on the warnings flag too. The destructor takes the installed checks down,
 * because they capture this.
 */
#include "bookingchecks.h"

#include "appointments/appointmentchanges.h"
#include "appointments/bookingwarnings.h"
#include "appointments/clashlist.h"
#include "appointments/registerchanges.h"
#include "data/customertexts.h"
#include "data/series.h"
#include "plannerdata.h"
#include "platform/messages.h"
#include "platform/userdeclined.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace {

// As many customers as one keystroke's search reads for the completion.
constexpr int completionLimit = 20;

} // namespace

BookingChecks::BookingChecks(PlannerData &data, RegionalSettings regional, TextLookup texts,
    std::function<QDateTime()> now, QWidget *parent)
    : m_data(data)
    , m_regional(std::move(regional))
    , m_texts(std::move(texts))
    , m_now(std::move(now))
    , m_parent(parent)
{ }

BookingChecks::~BookingChecks()
{
    // Checks exist only while warnings are on; empty ones replace them so that nothing calls into
    // this object after it is gone.
    if (m_warnings) {
        m_data.appointmentChanges().setSaveCheck({});
        m_data.appointmentChanges().series().setSaveCheck({});
        m_data.appointmentChanges().setGroupCheck({});
    }
}

void BookingChecks::setWarningsOn(bool on, const OpeningHours &hours)
{
    // Stored before the early return: a call that leaves the flag unchanged still updates the
    // hours that later checks use.
    m_hours = hours;
    if (on == m_warnings)
        return;
    m_warnings = on;
    // These start empty; when on is false, the empties replace the installed checks and switch the
    // warnings off.
    AppointmentChanges::SaveCheck check;
    SeriesChanges::SaveCheck seriesCheck;
    AppointmentChanges::GroupCheck groupCheck;
    if (on) {
        // read is the row as it was opened, or nullopt for a new booking.
        check = [this](const Appointment &values, const std::optional<Appointment> &read) {
            confirmSave(values, read);
        };
        seriesCheck.find = [this](const SeriesChange &change) { return seriesQuestions(change); };
        seriesCheck.confirm
            = [this](const SeriesChanges::Questions &questions) { confirmQuestions(questions); };
        groupCheck.find = [this](const QList<AppointmentChange> &written) { return findClashes(written); };
        groupCheck.confirm = [this](const QList<Clash> &clashes) { confirmClashes(clashes); };
    }
    m_data.appointmentChanges().setSaveCheck(std::move(check));
    m_data.appointmentChanges().series().setSaveCheck(std::move(seriesCheck));
    m_data.appointmentChanges().setGroupCheck(std::move(groupCheck));
}

std::optional<BookingChoices> BookingChecks::choices() const
{
    // With no choices, the dialog gets nullopt from setBookingChoices.
    if (!m_customers)
        return std::nullopt;
    BookingChoices choices;
    RegisterChanges *registers = &m_data.registerChanges();
    // The lambdas capture the register, not this, and search at most 20 customers per term.
    choices.findCustomers
        = [registers](const QString &term) { return registers->searchCustomers(term, completionLimit); };
    choices.findCustomer = [registers](int id) { return registers->customer(id); };
    choices.services = registers->services();
    // Status names come from consecutive text numbers: status 0 is CustomerText::Booked, status 1
    // the next number, and so on up to bookingStatusCount - 1.
    for (int status = 0; status < bookingStatusCount; ++status)
        choices.statusNames << m_texts(CustomerText::Booked + status);
    return choices;
}

void BookingChecks::fillDraft(AppointmentDraft &draft) const
{
    if (!m_customers) {
        draft.details.reset();
        return;
    }
    if (!draft.details)
        draft.details = BookingDetails();
    // Cleared first, so a linked customer that is no longer found shows an empty name, not a stale
    // one.
    draft.customerText.clear();
    if (draft.details->customer) {
        if (const std::optional<Customer> c = m_data.registerChanges().customer(*draft.details->customer))
            draft.customerText = c->name;
    }
}

void BookingChecks::prepareSave(AppointmentDraft &draft) const
{
    // toInt sets chosen to false for text that is not a number; a negative number also counts as
    // no resource. So "-1" is refused by its value and "" by chosen.
    bool chosen = false;
    // The lookup gives no value for a column that shows no resource ("UKENDT").
    if (m_warnings && (draft.resource.toInt(&chosen) < 0 || !chosen)) {
        Messages::show(m_texts(CustomerText::NoResource));
        throw UserDeclined();
    }
    // Nothing to link: either the details are absent, as when customers are off, or a customer is
    // already linked.
    if (!draft.details || draft.details->customer)
        return;
    const QString name = draft.customerText.trimmed();
    if (name.isEmpty())
        return;
    RegisterChanges &registers = m_data.registerChanges();
    // Only the first 20 results are compared, without regard to case; a same-named customer beyond
    // them is not found, and the user is asked about a new one.
    for (const Customer &c : registers.searchCustomers(name, completionLimit)) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            draft.details->customer = c.id;
            return;
        }
    }
    if (!ask(m_texts(CustomerText::NewCustomer).arg(name)))
        throw UserDeclined();
    // A new customer with id 0 and the other three fields empty; the id the register returns
    // becomes the link.
    draft.details->customer = registers.createCustomer({ 0, name, QString(), QString(), QString() });
}

void BookingChecks::confirmSave(const Appointment &values, const std::optional<Appointment> &read) const
{
    confirmQuestions(saveQuestions(values, read));
}

SeriesChanges::Questions BookingChecks::saveQuestions(
    const Appointment &values, const std::optional<Appointment> &read) const
{
    const BookingNeighbours neighbours = m_data.readBookingNeighbours(values, m_customers);
    // The clock is read at each check, not once.
    BookingFacts facts { neighbours.others, m_hours, m_now(), neighbours.resourceKnown };
    const BookingCheck check = checkBooking(values, read, facts);
    SeriesChanges::Questions questions;
    questions.refused = check.refused;
    for (const BookingWarning &warning : check.warnings)
        questions.asked << warningText(warning, neighbours.resourceName, m_regional, m_texts);
    return questions;
}

SeriesChanges::Questions BookingChecks::seriesQuestions(const SeriesChange &change) const
{
    std::vector<const AppointmentChange *> written;
    // Keys include rows the write deletes (no after), so those rows are also kept out of the
    // neighbours below.
    QSet<QString> keys;
    for (const AppointmentChange &c : change.appointments) {
        keys.insert(c.key());
        if (c.after)
            written.push_back(&c);
    }
    // A write of exactly one row gets one question per warning; more rows share a single question.
    // A write with no rows leaves the loop empty and returns no questions.
    if (written.size() == 1)
        return saveQuestions(*written.front()->after, written.front()->before);
    ClashList clashes;
    for (const AppointmentChange *c : written) {
        const BookingNeighbours neighbours = m_data.readBookingNeighbours(*c->after, m_customers);
        // One row with an unknown resource refuses the whole write.
        if (!neighbours.resourceKnown)
            return { true, {} };
        // The write's own rows are checked where it puts them, not where they stand now.
        BookingFacts facts { {}, m_hours, m_now(), true };
        // Rows that belong to the write are dropped from the others, since each is checked at its
        // new place.
        for (const Appointment &other : neighbours.others) {
            if (!keys.contains(other.key))
                facts.others << other;
        }
        clashes.add(*c->after, checkBooking(*c->after, c->before, facts).warnings);
    }
    if (clashes.isEmpty())
        return {};
    // The question is given the number of rows written.
    return { false, { clashes.question(int(written.size()), m_regional, m_texts) } };
}

void BookingChecks::confirmQuestions(const SeriesChanges::Questions &questions) const
{
    // A refusal shows its message and throws before any question is asked.
    if (questions.refused) {
        Messages::show(m_texts(CustomerText::NoResource));
        throw UserDeclined();
    }
    // Stops at the first no; later questions are not asked.
    for (const QString &question : questions.asked) {
        if (!ask(question))
            throw UserDeclined();
    }
}

QList<Clash> BookingChecks::findClashes(const QList<AppointmentChange> &written) const
{
    return m_data.appointmentChanges().clashesOf(written, m_customers);
}

void BookingChecks::confirmClashes(const QList<Clash> &clashes) const
{
    // The formatted clash list fills the placeholder of the question text.
    if (!ask(m_texts(CustomerText::Clashes).arg(clashList(clashes, m_regional, m_texts))))
        throw UserDeclined();
}

bool BookingChecks::ask(const QString &question) const
{
    // NoButton, so the box holds only the two buttons added with their looked-up texts.
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Mirvo"), question, QMessageBox::NoButton, m_parent);
    // Object names let the box and its buttons be found by name.
    box.setObjectName(QStringLiteral("BookingQuestion"));
    QPushButton *yes = box.addButton(m_texts(CustomerText::Yes), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton *no = box.addButton(m_texts(CustomerText::No), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    // No is the safe answer: Enter and Escape give it.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Any outcome other than a click on yes gives false.
    return box.clickedButton() == yes;
}
