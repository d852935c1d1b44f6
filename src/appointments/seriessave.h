#pragma once

#include "appointments/conflictquestion.h"
#include "appointments/serieschanges.h"
#include "data/repeatchoice.h"

#include <optional>

class QWidget;

// The repeating booking of the appointment the dialog opens: its occurrence link and its rule
// as stored and as "Gentag:" shows it. Empty for a plain appointment or with repeating
// bookings off.
struct SeriesEditing
{
    std::optional<OccurrenceLink> link;
    QString rrule;
    QDateTime seriesStart;
    RepeatChoice shown;
};

// Reads the series of the appointment `key` (none for a new one).
SeriesEditing seriesEditing(const SeriesChanges &series, const QString &key);

// What the dialog's OK saves when a series is involved: a new series for an appointment given
// a repeat choice, or the occurrence opened changed in the scope the user answers (asked here;
// SeriesQuestionClosed when the question is closed). False when it is a plain save, left to
// AppointmentChanges: no series, "Ingen", or a rule that gives no occurrence at all.
bool saveRepeating(SeriesChanges &series, const SeriesEditing &editing,
    const std::optional<Appointment> &read, const Appointment &values, const RepeatChoice &choice,
    const ConflictQuestion &ask, const TextLookup &texts, QWidget *parent);

// Asks which occurrences the deletion of the occurrence `read` takes. "Denne og fremtidige" and
// "Alle" are deleted here; "Kun denne" is returned for the plain deletion, which makes the
// occurrence a deleted exception. None when `read` is no occurrence or the question was closed
// (then nothing is deleted: SeriesQuestionClosed).
std::optional<SeriesScope> deleteRepeating(
    SeriesChanges &series, const Appointment &read, const TextLookup &texts, QWidget *parent);
