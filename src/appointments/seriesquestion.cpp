/*
 * Puts up one question with four answers, each tied to a fixed id string, and turns the id that
 * askQuestion hands back into a SeriesScope. Only the prompt differs between a change and a
 * deletion; the answers are the same for both.
 */
#include "seriesquestion.h"

#include "data/repeatdescription.h"
#include "platform/question.h"

namespace {

constexpr int changeWhichText = 333;
constexpr int deleteWhichText = 334;
constexpr int cancelText = 25; // "&Fortryd"

} // namespace

std::optional<SeriesScope> askSeriesScope(bool deleting, const TextLookup &texts, QWidget *parent)
{
    const QString answer = askQuestion(QStringLiteral("SeriesQuestion"),
        texts(deleting ? deleteWhichText : changeWhichText), QString(),
        { { QStringLiteral("onlyThis"), texts(RepeatText::OnlyThis) },
            { QStringLiteral("thisAndFollowing"), texts(RepeatText::ThisAndFollowing) },
            { QStringLiteral("all"), texts(RepeatText::All) },
            { QStringLiteral("cancel"), texts(cancelText) } },
        QStringLiteral("cancel"), parent);
    if (answer == QLatin1String("onlyThis"))
        return SeriesScope::OnlyThis;
    if (answer == QLatin1String("thisAndFollowing"))
        return SeriesScope::ThisAndFollowing;
    if (answer == QLatin1String("all"))
        return SeriesScope::All;
    // Reached for the cancel id, which is also the default answer given above, and for any id not
    // matched above.
    return std::nullopt;
}
