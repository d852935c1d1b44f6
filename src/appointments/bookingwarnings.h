#pragma once

#include "data/appointment.h"
#include "data/appointmentchange.h"
#include "overlaplist.h"
#include "schedule/openinghours.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

struct RegionalSettings;

// What a save is checked against before it is written.
struct BookingFacts
{
    // Bookings that may share the booking's time on its resource (with their details, so that
    // cancelled ones are known); the booking's own row may be among them.
    QList<Appointment> others;
    OpeningHours hours; // the opening hours in use
    QDateTime now;
    // The booking's resource exists; false for a column headed "UKENDT".
    bool resourceKnown = true;
};

enum class WarningKind
{
    Overlap, // another booking of the resource holds part of the time
    OutsideHours, // not within the day's opening hours
    InPast, // starts before now
    NoHeading // the heading is empty
};

struct BookingWarning
{
    WarningKind kind = WarningKind::Overlap;
    std::optional<Appointment> other; // the booking overlapped, for Overlap

    bool operator==(const BookingWarning &) const = default;
};

struct BookingCheck
{
    bool refused = false; // the booking has no resource to land on: not saved at all
    QList<BookingWarning> warnings; // each asked, in this order; any "no" stops the save
};

// What saving `booking` over the row `read` (none for a new or restored one) should ask. Only
// what the save changes is questioned: the time checks when the booking is new, moved, put on
// another resource or taking time again after a cancellation; the heading when it is new or
// changed. A cancelled booking takes no time, so it overlaps nothing; nor does a cancelled other.
BookingCheck checkBooking(
    const Appointment &booking, const std::optional<Appointment> &read, const BookingFacts &facts);

// The question of a warning: "Anne Holm har allerede en aftale 10:00-11:00: Herreklip. Gem
// alligevel?" with the resource's name, the other booking's times (hours and minutes) and heading.
QString warningText(const BookingWarning &warning, const QString &resourceName,
    const RegionalSettings &regional, const std::function<QString(int)> &texts);

// Hours and minutes with the regional separator ("10:00"): a question names a time of day,
// which a short time format with seconds or a 12-hour marker would only clutter.
QString clockText(const QTime &t, QChar separator);

// The overlaps a group of rows written together brings (an import, its
// undo or redo): each written row that takes time again, as checkBooking asks, against `others`, the
// bookings of its resource around its time as they are with the group written. Two rows of the
// group that overlap are named once.
QList<Clash> groupClashes(const QList<AppointmentChange> &group, const QList<Appointment> &others);
