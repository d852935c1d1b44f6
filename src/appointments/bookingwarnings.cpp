/*
 * Decides which questions saving a booking raises, and words them. checkBooking compares the
 * booking with the row as read and runs the time checks only when the time, resource or
 * cancellation changed. It lists overlaps, opening hours, the past and an empty heading, in that
 * order. warningText turns one warning into its question, and groupClashes reuses checkBooking for
 * each written row of a group, keeping only the overlaps.
 */
#include "bookingwarnings.h"

#include "data/customertexts.h"
#include "overlaplist.h"
#include "platform/regionalsettings.h"

#include <QSet>

namespace {

bool takesTime(const Appointment &a)
{
    // A row without details counts as taking time.
    return !a.details || a.details->takesTime();
}

bool overlaps(const Appointment &a, const Appointment &b)
{
    // Ends are open: 10:00-11:00 and 11:00-12:00 do not overlap, since 11:00 < 11:00 is false.
    return a.start < b.end && b.start < a.end;
}

// Within one day's opening hours: open from the start of slot `from` to the start of slot `to`.
bool withinHours(const Appointment &booking, const OpeningHours &hours)
{
    // dayOfWeek gives 1 for Monday, so Monday is hours[0]; a day whose `to` is negative or not
    // after `from` is closed, and any booking on it is outside hours.
    const OpeningDay &day = hours[booking.start.date().dayOfWeek() - 1];
    if (day.to < 0 || day.to <= day.from)
        return false;
    // Minutes from the start of the booking's first day, so that an end on a later day lies past
    // every closing time.
    const auto minutes = [&](const QDateTime &t) {
        return booking.start.date().daysTo(t.date()) * 1440 + t.time().msecsSinceStartOfDay() / 60000;
    };
    // Slots are 30 minutes: from 16 and to 36 allow minutes 480 to 1080, that is 08:00 to 18:00. A
    // booking from 17:00 to 18:30 ends at 1110 and is outside; one ending at 00:30 the next day
    // counts as 1470.
    return minutes(booking.start) >= day.from * 30 && minutes(booking.end) <= day.to * 30;
}

} // namespace

QString clockText(const QTime &t, QChar separator)
{
    return QStringLiteral("%1%2%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

BookingCheck checkBooking(
    const Appointment &booking, const std::optional<Appointment> &read, const BookingFacts &facts)
{
    BookingCheck check;
    if (!facts.resourceKnown) {
        check.refused = true;
        return check;
    }
    const bool timeChanged = !read || read->start != booking.start || read->end != booking.end
        || read->resource != booking.resource || (!takesTime(*read) && takesTime(booking));
    if (timeChanged && takesTime(booking)) {
        for (const Appointment &other : facts.others) {
            // The booking's own row is skipped by key, since others may hold it as read.
            if (other.key != booking.key && other.resource == booking.resource && takesTime(other)
                && overlaps(booking, other))
                check.warnings.append({ WarningKind::Overlap, other });
        }
    }
    if (timeChanged && !withinHours(booking, facts.hours))
        check.warnings.append({ WarningKind::OutsideHours, std::nullopt });
    if (timeChanged && booking.start < facts.now)
        check.warnings.append({ WarningKind::InPast, std::nullopt });
    if ((!read || read->heading != booking.heading) && booking.heading.trimmed().isEmpty())
        check.warnings.append({ WarningKind::NoHeading, std::nullopt });
    return check;
}

QString warningText(const BookingWarning &warning, const QString &resourceName,
    const RegionalSettings &regional, const std::function<QString(int)> &texts)
{
    switch (warning.kind) {
    case WarningKind::Overlap:
        return texts(CustomerText::Overlap)
            .arg(resourceName, clockText(warning.other->start.time(), regional.timeSeparator),
                clockText(warning.other->end.time(), regional.timeSeparator), warning.other->heading);
    case WarningKind::OutsideHours:
        return texts(CustomerText::OutsideHours);
    case WarningKind::InPast:
        return texts(CustomerText::InPast);
    case WarningKind::NoHeading:
        return texts(CustomerText::NoHeading);
    }
    return QString();
}

QList<Clash> groupClashes(const QList<AppointmentChange> &group, const QList<Appointment> &others)
{
    QList<Clash> clashes;
    // Two rows of the group that overlap are one clash, named at the first of them.
    QSet<QString> named;
    const auto pair = [](const QString &a, const QString &b) { return a + QLatin1Char(' ') + b; };
    // Only overlaps are used, so hours and now are left empty and the other warnings are dropped
    // below.
    const BookingFacts facts { others, {}, {}, true };
    for (const AppointmentChange &change : group) {
        if (!change.after)
            continue;
        const QString key = change.after->key;
        for (const BookingWarning &warning : checkBooking(*change.after, change.before, facts).warnings) {
            // The pair is looked up other-first: for overlapping rows A and B, A inserts "A B",
            // and when B later finds A it looks up "A B" and skips.
            if (warning.kind != WarningKind::Overlap || named.contains(pair(warning.other->key, key)))
                continue;
            named.insert(pair(key, warning.other->key));
            clashes.append({ *change.after, *warning.other });
        }
    }
    return clashes;
}
