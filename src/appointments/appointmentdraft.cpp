/*
 * Converts between the dialog's text draft and the stored values of one appointment. A draft is
 * built either from picked grid cells or from an appointment as read, and its times travel as text
 * (cellTimeText, blockTimeText). On OK, draftAppointment reads them back through storedTime, and
 * resourceNumber turns the resource text back into a number. draftWithService changes only a copy
 * of a draft, so a booking length that does not fit leaves the caller's draft as it was.
 */
#include "appointmentdraft.h"

#include "appointmentform.h"
#include "colourpicker.h"
#include "platform/wallclock.h"

AppointmentDraft newAppointmentDraft(const GridPick &cells, QChar timeSeparator)
{
    AppointmentDraft draft;
    draft.date = cells.start.date();
    draft.startText = cellTimeText(cells.start.time(), timeSeparator);
    draft.endText = cellTimeText(cells.end.time(), timeSeparator);
    draft.colour = ColourPicker::SkyBlue;
    // Kept as decimal text because the dialog holds the resource as text; draftAppointment reads
    // it back with resourceNumber.
    draft.resource = QString::number(cells.resource);
    return draft;
}

AppointmentDraft appointmentDraft(const AppointmentItem &read, QChar timeSeparator)
{
    AppointmentDraft draft;
    draft.date = read.start.date();
    draft.startText = blockTimeText(read.start, timeSeparator);
    draft.endText = blockTimeText(read.end, timeSeparator);
    draft.heading = read.heading;
    draft.noteLines = read.noteLines;
    draft.colour = int(read.colour);
    // The appointment keeps its own resource, also where a column shows several.
    draft.resource = QString::number(read.resource);
    draft.details = read.details;
    return draft;
}

Appointment draftAppointment(const AppointmentDraft &draft, const RegionalSettings &regional)
{
    Appointment values;
    values.start = wallClock(draft.date, storedTime(draft.startText, regional));
    // For example, a 22:00 start with the end text "00:00:00" first gives 00:00 on the draft's own
    // date, before the start; the check below moves that end to 00:00 of the next day.
    values.end = wallClock(draft.date, storedTime(draft.endText, regional));
    // On the same date it would end before it starts, and the grid could never show it.
    if (values.end.time() == QTime(0, 0) && values.start.time() > QTime(0, 0))
        values.end = values.end.addDays(1);
    values.notes = storedNotes(draft.noteLines);
    values.heading = draft.heading;
    values.colour = draft.colour;
    values.resource = resourceNumber(draft.resource);
    values.details = draft.details;
    return values;
}

std::optional<AppointmentDraft> draftWithService(
    const AppointmentDraft &draft, const Service &service, const RegionalSettings &regional)
{
    const QTime start = storedTime(draft.startText, regional);
    if (!start.isValid() || service.minutes <= 0)
        return std::nullopt;
    constexpr int minutesPerDay = 24 * 60;
    // Seconds are dropped here, so 09:30:45 counts as 570 minutes.
    const int startMinutes = start.msecsSinceStartOfDay() / 60000;
    // For example, a 23:00 start (1380 minutes) with a 60-minute service ends at exactly 1440 and
    // is kept; with 90 minutes it would end at 1470 and gives none.
    const int endMinutes = startMinutes + service.minutes;
    // An end at midnight is the day's end, unless the booking also starts there.
    if (endMinutes > minutesPerDay || (endMinutes == minutesPerDay && startMinutes == 0))
        return std::nullopt;
    AppointmentDraft next = draft;
    // A heading made only of spaces counts as none typed and is replaced.
    if (next.heading.trimmed().isEmpty())
        next.heading = service.name;
    next.colour = int(service.colour);
    // Midnight wraps to 00:00, which the save reads as the day's end.
    next.endText = cellTimeText(start.addSecs(60 * service.minutes), regional.timeSeparator);
    // Existing details keep their customer and status; only the service id is set, and details are
    // created where the draft had none.
    BookingDetails details = next.details.value_or(BookingDetails());
    details.service = service.id;
    next.details = details;
    return next;
}

QString storedNotes(const QStringList &lines)
{
    QString joined;
    // For example, {"a", "b"} gives "a\r\nb\r\n".
    for (const QString &line : lines)
        joined += line + QLatin1String("\r\n");
    return joined;
}
