/*
 * Builds screen-reader names and tooltips for grid cells and blocks using regional date and time
 * formats. A block within one day gets the spoken date plus a time span. A block whose end falls
 * on another date gets short date and time at both ends, on one line. Tooltips add resource,
 * customer, repeat rule and a capped run of note lines, either as plain lines or escaped and
 * joined by <br>.
 */
#include "gridtexts.h"

namespace {

// Compares dates only, so a block ending exactly at the next midnight counts as spanning days.
bool spansDays(const AppointmentItem &item)
{
    return item.start.date() != item.end.date();
}

// The date line of a block: one date, or first and last date with their times.
QString whenText(const AppointmentItem &item, const RegionalSettings &regional)
{
    if (!spansDays(item))
        return spokenDate(item.start.date(), regional) + QStringLiteral(", ")
            + timeSpan(item.start.time(), item.end.time(), regional);
    return regional.formatShortDate(item.start.date()) + u' ' + regional.formatShortTime(item.start.time())
        + QStringLiteral("–") + regional.formatShortDate(item.end.date()) + u' '
        + regional.formatShortTime(item.end.time());
}

// The same for a tooltip, the date on a line of its own so that no line grows long.
QString whenLines(const AppointmentItem &item, const RegionalSettings &regional)
{
    if (!spansDays(item))
        return spokenDate(item.start.date(), regional) + u'\n'
            + timeSpan(item.start.time(), item.end.time(), regional);
    return whenText(item, regional);
}

// Trailing blank lines are dropped first, so they neither count against maxLines nor show. E.g. 7
// lines with maxLines 5 give the first 5 plus a "…" line.
QStringList firstLines(const QStringList &text, int maxLines)
{
    QStringList lines = text;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        lines.append(QStringLiteral("…"));
    }
    return lines;
}

} // namespace

QString spokenDate(const QDate &date, const RegionalSettings &regional)
{
    const QString longDate = regional.locale.toString(date, regional.longDateFormat);
    // A long format containing "dddd" already names the weekday, so adding the day name would say
    // it twice.
    if (regional.longDateFormat.contains(QLatin1String("dddd")))
        return longDate;
    return regional.locale.dayName(date.dayOfWeek()) + u' ' + longDate;
}

QString timeSpan(const QTime &start, const QTime &end, const RegionalSettings &regional)
{
    return regional.formatShortTime(start) + QStringLiteral("–") + regional.formatShortTime(end);
}

QString cellName(const QDate &date, const QTime &start, const QTime &end, const QString &resource,
    const RegionalSettings &regional)
{
    QString name = spokenDate(date, regional) + QStringLiteral(", ") + timeSpan(start, end, regional);
    if (!resource.isEmpty())
        name += QStringLiteral(", ") + resource;
    return name;
}

QString blockName(const AppointmentItem &item, const QString &resource, const RegionalSettings &regional)
{
    QString name = item.heading + QStringLiteral(", ") + whenText(item, regional);
    if (!resource.isEmpty())
        name += QStringLiteral(", ") + resource;
    return name;
}

QString blockToolTipText(
    const AppointmentItem &item, const QString &resource, const RegionalSettings &regional, int maxTextLines)
{
    QStringList lines { item.heading, whenLines(item, regional) };
    if (!resource.isEmpty())
        lines.append(resource);
    if (!item.customer.isEmpty())
        lines.append(item.customer);
    if (!item.repeat.isEmpty())
        lines.append(item.repeat);
    // May end with a "…" line standing for the note lines left out.
    lines.append(firstLines(item.noteLines, maxTextLines));
    return lines.join(u'\n');
}

QString blockToolTipHtml(
    const AppointmentItem &item, const QString &resource, const RegionalSettings &regional, int maxTextLines)
{
    // Only the heading's bold tags are markup. The date lines are escaped before their newline
    // becomes <br>, so that break is the only tag added.
    QStringList lines { QStringLiteral("<b>%1</b>").arg(item.heading.toHtmlEscaped()),
        whenLines(item, regional).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) };
    if (!resource.isEmpty())
        lines.append(resource.toHtmlEscaped());
    if (!item.customer.isEmpty())
        lines.append(item.customer.toHtmlEscaped());
    if (!item.repeat.isEmpty())
        lines.append(item.repeat.toHtmlEscaped());
    for (const QString &line : firstLines(item.noteLines, maxTextLines))
        lines.append(line.toHtmlEscaped());
    // pre-wrap keeps the blanks of the texts as typed and still wraps a long line.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(lines.join(QStringLiteral("<br>")));
}
