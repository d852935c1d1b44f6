/*
 * Links the appointment dialog to SeriesChanges for repeating bookings. seriesEditing takes a
 * snapshot of the series link and stored rule when the dialog opens. saveRepeating later compares
 * the user's repeat choice with that snapshot and either creates a series, edits one in a scope
 * asked of the user, or leaves a plain save. deleteRepeating asks the scope and removes the wider
 * scopes itself.
 */
#include "seriessave.h"

#include "appointments/seriesquestion.h"
#include "data/recurrencerule.h"
#include "data/seriesplan.h"

SeriesEditing seriesEditing(const SeriesChanges &series, const QString &key)
{
    SeriesEditing editing;
    editing.link = series.occurrenceOf(key);
    if (!editing.link)
        return editing;
    const std::optional<Series> found = series.find(editing.link->seriesKey);
    if (!found) {
        // A link whose series is no longer found is dropped, so the appointment is handled as a
        // plain one.
        editing.link.reset();
        return editing;
    }
    editing.rrule = found->rule.rrule;
    editing.seriesStart = found->rule.start;
    // A rule the field cannot show shows as "Ingen"; left so, the rule stays as stored.
    editing.shown = choiceFromRule(found->rule.rrule, found->rule.start).value_or(RepeatChoice {});
    return editing;
}

bool saveRepeating(SeriesChanges &series, const SeriesEditing &editing,
    const std::optional<Appointment> &read, const Appointment &values, const RepeatChoice &choice,
    const ConflictQuestion &ask, const TextLookup &texts, QWidget *parent)
{
    // With series off, every save goes the plain way, whatever the repeat choice.
    if (!series.isEnabled())
        return false;
    if (!editing.link) {
        if (choice.preset == RepeatChoice::Preset::None)
            return false;
        const QString rrule = ruleFromChoice(choice, values.start.date());
        const RecurrenceRule rule { rrule, values.start, {}, {} };
        // A rule that ends before it begins would make nothing of what was typed.
        if (!rule.isValid() || rule.ruleIds(values.start, seriesHorizon(values.start.date())).isEmpty())
            return false;
        series.create(values, rrule, read, ask);
        return true;
    }
    const std::optional<SeriesScope> scope = askSeriesScope(false, texts, parent);
    if (!scope)
        throw SeriesQuestionClosed();
    // An unchanged choice keeps the stored rule text, so a rule the field cannot express is not
    // rewritten. A changed one is built from the series' own start date, not from this
    // occurrence's.
    const QString rrule
        = choice == editing.shown ? editing.rrule : ruleFromChoice(choice, editing.seriesStart.date());
    series.edit(*editing.link, *scope, read.value_or(values), values, rrule, ask);
    return true;
}

std::optional<SeriesScope> deleteRepeating(
    SeriesChanges &series, const Appointment &read, const TextLookup &texts, QWidget *parent)
{
    const std::optional<OccurrenceLink> link = series.occurrenceOf(read.key);
    if (!link)
        return std::nullopt;
    const std::optional<SeriesScope> scope = askSeriesScope(true, texts, parent);
    if (!scope)
        throw SeriesQuestionClosed();
    if (*scope != SeriesScope::OnlyThis)
        series.remove(*link, *scope);
    return scope;
}
