/*
 * Builds the grid's appointment items, splitting their notes into display lines, and formats block
 * times as "8:05".
 */
#include "appointmentitem.h"

#include <QRegularExpression>

AppointmentItem appointmentItem(Appointment row)
{
    AppointmentItem item { std::move(row), {}, {}, {} };
    if (item.notes.isEmpty())
        return item;
    // CRLF, CR and LF each count as one break, so "a\r\nb\r\n" splits into "a", "b" and "", and
    // then the empty last part is dropped.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    item.noteLines = item.notes.split(lineBreak);
    // Stored text ends every line with a line break, the last one too.
    if (item.noteLines.last().isEmpty())
        item.noteLines.removeLast();
    return item;
}

QString blockTimeText(const QDateTime &time, QChar timeSeparator)
{
    return QStringLiteral("%1%2%3")
        .arg(time.time().hour())
        .arg(timeSeparator)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'));
}
