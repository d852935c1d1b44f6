#pragma once

#include "data/appointment.h"
#include "data/repeatchoice.h"
#include "data/service.h"
#include "platform/regionalsettings.h"
#include "schedule/appointmentitem.h"
#include "schedule/gridpick.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The appointment dialog's fields as the user sees them: what the dialog is given to show and
// gives back once OK is pressed.
struct AppointmentDraft
{
    QDate date;
    QString startText;
    QString endText;
    QString heading;
    QStringList noteLines; // the text's lines, without their line breaks
    int colour = 0; // 0x00BBGGRR; ColourPicker::NoColour while no listed colour is chosen
    QString resource; // the chosen resource's number as decimal text, "" when none is chosen
    RepeatChoice repeat; // "Gentag:", with repeating bookings on
    // Customer, kind and status, while customers are in use; none otherwise.
    std::optional<BookingDetails> details;
    QString customerText; // "Kunde:" as it reads

    bool operator==(const AppointmentDraft &) const = default;
};

// The draft of a new appointment on picked cells: sky blue, no heading and no text, the cells'
// date, their start and end as the time lists show them ("10:00:00"), the column's resource.
AppointmentDraft newAppointmentDraft(const GridPick &cells, QChar timeSeparator);

// The draft of an appointment as read: its own values, its times as blocks show them ("8:05"),
// its details; the customer's name is the caller's to fill in.
AppointmentDraft appointmentDraft(const AppointmentItem &read, QChar timeSeparator);

// What an accepted draft saves (its key left empty): both times on the draft's date, kept as
// precisely as the regional short time format shows them; an end at 00:00 after a later start
// is the midnight that ends the day. No resource chosen saves on resource 0. The details go as
// they are.
Appointment draftAppointment(const AppointmentDraft &draft, const RegionalSettings &regional);

// The draft with the kind `service` picked: its heading where none is typed, its colour, and
// "Til:" at "Fra:" plus the kind's length. None where "Fra:" is no time, or the length would end
// the booking past midnight (an end before the start, which no booking has).
std::optional<AppointmentDraft> draftWithService(
    const AppointmentDraft &draft, const Service &service, const RegionalSettings &regional);

// The text as stored: every line, the last one included, ends with CR LF; no lines give "".
QString storedNotes(const QStringList &lines);
