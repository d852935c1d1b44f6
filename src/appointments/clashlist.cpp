/*
 * Collects the bookings of one write that drew warnings, kept sorted by start, and turns them into
 * a single question text. add inserts each booking at its place in time. question then writes a
 * header with this list's size and the write's total, one line per booking through clashLines, and
 * the closing question after an empty line.
 */
#include "clashlist.h"

#include "platform/regionalsettings.h"

#include <QStringList>
#include <algorithm>

namespace {

// Turns one warning into words; an overlap names the other booking's clock times and heading, so
// only that kind dereferences `other`.
QString warningWords(const BookingWarning &warning, QChar separator, const std::function<QString(int)> &texts)
{
    switch (warning.kind) {
    case WarningKind::Overlap:
        return texts(ClashText::Overlap)
            .arg(clockText(warning.other->start.time(), separator),
                clockText(warning.other->end.time(), separator), warning.other->heading);
    case WarningKind::OutsideHours:
        return texts(ClashText::OutsideHours);
    case WarningKind::InPast:
        return texts(ClashText::InPast);
    case WarningKind::NoHeading:
        return texts(ClashText::NoHeading);
    }
    return QString();
}

} // namespace

void ClashList::add(const Appointment &booking, const QList<BookingWarning> &warnings)
{
    if (warnings.isEmpty())
        return;
    // In time order, whatever order the write holds its rows in.
    const auto at = std::upper_bound(m_clashes.begin(), m_clashes.end(), booking.start,
        [](const QDateTime &start, const Clash &c) { return start < c.booking.start; });
    m_clashes.insert(at, { booking, warnings });
}

QString ClashList::question(
    int total, const RegionalSettings &regional, const std::function<QString(int)> &texts) const
{
    const QChar separator = regional.timeSeparator;
    // The header takes size() for %1 and `total` for %2, for example 3 of 12.
    QStringList lines { texts(ClashText::Header).arg(size()).arg(total) };
    lines << clashLines(
        m_clashes.size(),
        [&](qsizetype i) {
            const Clash &c = m_clashes[i];
            QStringList words;
            for (const BookingWarning &warning : c.warnings)
                words << warningWords(warning, separator, texts);
            return QStringLiteral("%1 %2-%3: %4")
                .arg(regional.formatShortDate(c.booking.start.date()),
                    clockText(c.booking.start.time(), separator), clockText(c.booking.end.time(), separator),
                    words.join(QStringLiteral("; ")));
        },
        texts(ClashText::More));
    lines << QString() << texts(ClashText::Question);
    return lines.join(QLatin1Char('\n'));
}
