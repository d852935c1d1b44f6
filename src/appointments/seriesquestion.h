#pragma once

#include "appointments/conflictquestion.h"
#include "appointments/serieschanges.h"
#include "platform/waitcancelled.h"

#include <optional>

class QWidget;

// Asks which occurrences of a repeating booking a change (or, `deleting`, a deletion) takes:
// "Kun denne", "Denne og fremtidige" or "Alle". None when the user closes the question or
// answers "&Fortryd".
std::optional<SeriesScope> askSeriesScope(bool deleting, const TextLookup &texts, QWidget *parent);

// The user closed the question about a series: the command stops there, as a cancelled wait
// does, with nothing written and nothing to show.
class SeriesQuestionClosed : public WaitCancelled
{
};
