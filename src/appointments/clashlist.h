#pragma once

#include "appointments/bookingwarnings.h"
#include "data/appointment.h"

#include <QList>
#include <QString>
#include <functional>

struct RegionalSettings;

// The interface texts of the question a repeating booking's clashes are put in.
namespace ClashText {
enum : int
{
    Header = 342, // "Der er advarsler for %1 af de %2 aftaler i rækken:"
    Question, // "Gem alle aftalerne i rækken alligevel?"
    Overlap, // "overlapper %1-%2: %3"
    OutsideHours, // "uden for åbningstiden"
    InPast, // "i fortiden"
    NoHeading, // "ingen overskrift"
    More, // "og %1 flere"
};
}

// The bookings of one write (a new repeating booking, or a change of many of its occurrences)
// that the warnings question, put to the user in one question rather than one each.
class ClashList
{
public:
    // As many bookings as the question names; the rest are counted ("og 5 flere").
    static constexpr int shownBookings = clashesNamed;

    // `booking` with what its save would ask; nothing is added for no warnings.
    void add(const Appointment &booking, const QList<BookingWarning> &warnings);
    bool isEmpty() const { return m_clashes.isEmpty(); }
    int size() const { return int(m_clashes.size()); }

    // The question, for a write of `total` bookings: a line per booking in time order with its
    // date, times and warnings ("20-01-2024 10:00-11:00: overlapper 10:30-11:30: Herreklip"),
    // the first shownBookings of them, then the count of the rest.
    QString question(
        int total, const RegionalSettings &regional, const std::function<QString(int)> &texts) const;

private:
    struct Clash
    {
        Appointment booking;
        QList<BookingWarning> warnings;
    };
    QList<Clash> m_clashes;
};
