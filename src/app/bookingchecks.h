#pragma once

#include "appointments/appointmentdraft.h"
#include "appointments/bookingfields.h"
#include "appointments/clashlist.h"
#include "appointments/conflictquestion.h"
#include "appointments/serieschanges.h"
#include "data/appointmentchange.h"
#include "platform/regionalsettings.h"
#include "schedule/openinghours.h"

#include <QDateTime>
#include <functional>
#include <optional>

class PlannerData;
struct SeriesChange;
class QWidget;

// The customer side of saving a booking. While customers are in use: the dialog's choices, the
// name of a booking's customer, and the link of a typed name to its customer (made when the user
// says so). While warnings are on: the questions asked at the one door before every write of a
// booking (AppointmentChanges::setSaveCheck), each answered no by default, and one question
// naming every clash of rows written together, such as an import.
class BookingChecks
{
public:
    BookingChecks(PlannerData &data, RegionalSettings regional, TextLookup texts,
        std::function<QDateTime()> now, QWidget *parent);
    ~BookingChecks();
    BookingChecks(const BookingChecks &) = delete;
    BookingChecks &operator=(const BookingChecks &) = delete;

    void setCustomersOn(bool on) { m_customers = on; }
    bool customersOn() const { return m_customers; }
    // `hours` are the opening hours in use, which a booking outside of is asked about.
    void setWarningsOn(bool on, const OpeningHours &hours);
    bool warningsOn() const { return m_warnings; }

    // The dialog's choices; none while customers are off.
    std::optional<BookingChoices> choices() const;
    // A draft as the dialog shows it: details where customers are in use (a new booking's are
    // the plain ones), the linked customer's name.
    void fillDraft(AppointmentDraft &draft) const;
    // Before the dialog's draft is saved: with warnings on, no resource chosen is refused with a
    // message; a typed name that is no linked customer is linked to the customer of that name,
    // or to a new one when the user says so. Throws UserDeclined where nothing may be saved.
    void prepareSave(AppointmentDraft &draft) const;
    // The door's check (throws UserDeclined at the first no).
    void confirmSave(const Appointment &values, const std::optional<Appointment> &read) const;
    // The questions a write of a repeating booking brings (SeriesChanges::SaveCheck), found
    // inside its transaction: one row as confirmSave asks them; more each against the bookings
    // outside the write, all their warnings in one question (ClashList).
    SeriesChanges::Questions seriesQuestions(const SeriesChange &change) const;
    // Asks them outside any transaction; throws UserDeclined at a no or a refusal.
    void confirmQuestions(const SeriesChanges::Questions &questions) const;
    // The door's check of rows written together (AppointmentChanges::GroupCheck): the clashes
    // of the rows written, and one question naming them (throws UserDeclined at no).
    QList<Clash> findClashes(const QList<AppointmentChange> &written) const;
    void confirmClashes(const QList<Clash> &clashes) const;

private:
    SeriesChanges::Questions saveQuestions(
        const Appointment &values, const std::optional<Appointment> &read) const;
    bool ask(const QString &question) const;

    PlannerData &m_data;
    RegionalSettings m_regional;
    TextLookup m_texts;
    std::function<QDateTime()> m_now;
    QWidget *m_parent;
    bool m_customers = false;
    bool m_warnings = false;
    OpeningHours m_hours {};
};
