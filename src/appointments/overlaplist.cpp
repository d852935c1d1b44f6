/*
 * Formats clash lists for questions and compares clashes by what a question shows of them.
 */
#include "overlaplist.h"

#include "bookingwarnings.h"
#include "data/customertexts.h"
#include "platform/regionalsettings.h"

#include <QStringList>
#include <tuple>

QString clashList(
    const QList<Clash> &clashes, const RegionalSettings &regional, const std::function<QString(int)> &texts)
{
    const QChar separator = regional.timeSeparator;
    // Each line fills ClashLine's seven places: the date, the booking's times and heading, then
    // the other's times and heading.
    return clashLines(
        clashes.size(),
        [&](qsizetype i) {
            const Clash &clash = clashes[i];
            return texts(CustomerText::ClashLine)
                .arg(regional.formatShortDate(clash.booking.start.date()),
                    clockText(clash.booking.start.time(), separator),
                    clockText(clash.booking.end.time(), separator), clash.booking.heading,
                    clockText(clash.other.start.time(), separator),
                    clockText(clash.other.end.time(), separator), clash.other.heading);
        },
        texts(CustomerText::MoreClashes))
        .join(QLatin1Char('\n'));
}

bool sameShown(const Clash &a, const Clash &b)
{
    // Only start, end, heading and resource are compared, so two clashes with different ids but
    // equal shown values count as one.
    const auto shown = [](const Appointment &r) { return std::tie(r.start, r.end, r.heading, r.resource); };
    return shown(a.booking) == shown(b.booking) && shown(a.other) == shown(b.other);
}
