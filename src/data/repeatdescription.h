#pragma once

#include "repeatchoice.h"

#include <QString>
#include <functional>

struct RegionalSettings;

// The interface texts by number (TextTable::lookupText or a test's table).
using RepeatTexts = std::function<QString(int)>;

// The interface texts of repeating bookings.
namespace RepeatText {
enum : int
{
    RepeatLabel = 300, // "Gentag:"
    None, // "Ingen"
    Daily, // "Hver dag"
    Weekly, // "Hver uge"
    EveryOtherWeek, // "Hver anden uge"
    Monthly, // "Hver måned"
    Yearly, // "Hvert år"
    Custom, // "Andet..."
    EndNever, // "Aldrig"
    EndAfter, // "Efter"
    EndAfterTimes, // "gange"
    EndUntil, // "Til og med"
    OnlyThis, // "Kun denne"
    ThisAndFollowing, // "Denne og fremtidige"
    All, // "Alle"
    LastDay, // "sidste dag"
    LastWeekday, // "sidste %1": "sidste fredag"
    Ordinal, // "%1.": "2."
    OrdinalOneTwo, // the same for 1, 2, 21, 22 ... (Swedish "%1:a")
    EveryDay, // "hver dag"
    EveryNthDay, // "hver %1 dag"
    EveryWeek, // "hver uge"
    EveryNthWeek, // "hver %1 uge"
    EveryMonth, // "hver måned"
    EveryNthMonth, // "hver %1 måned"
    EveryYear, // "hvert år"
    EveryNthYear, // "hvert %1 år"
    OnDay, // "den %1": "den 15."
    And, // "og"
    UntilDate, // "til %1"
    OneTime, // "%1 gang"
    Times, // "%1 gange"
};
}

// "2." in Danish and Norwegian, "2:a" or "3:e" in Swedish: the ordinal texts of the language.
QString ordinalNumber(int n, const RepeatTexts &texts);

// What the monthly weekday choice is called: "2. tirsdag", "sidste fredag".
QString weekdayInMonthText(int position, int weekday, const RepeatTexts &texts);

// The series described in a few words for a tooltip: "hver 2. uge, tirsdag, til 30-06-2027".
// The first occurrence's date fills in what a preset takes from it; dates are in the regional
// short format and month names in the regional language. "Ingen" gives "".
QString describeRepeat(const RepeatChoice &choice, const QDate &firstDate, const RegionalSettings &regional,
    const RepeatTexts &texts);
