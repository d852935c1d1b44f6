/*
 * Converts between the values read from the settings file, what the settings window's controls
 * hold, and the preferences the program runs with. shownSettings maps the time unit and the
 * half-hour slots to control positions and clamps the numbers into their fields' ranges.
 * preferencesAfterForm goes the other way and keeps the running value wherever the form holds no
 * valid choice.
 */
#include "settingsformstate.h"

namespace {
// Indexed by the position of the radio choice, so index 0 is "5 Min." and index 3 is "30 Min.".
constexpr int timeUnits[] = { 5, 10, 15, 30 };
constexpr int slotCount = 48;
} // namespace

int timeUnitChoice(int displayUnit)
{
    // Only the first three units are tested; 30 and any unknown value, such as 20, fall through to
    // choice 3.
    for (int choice = 0; choice < 3; ++choice) {
        if (timeUnits[choice] == displayUnit)
            return choice;
    }
    return 3;
}

std::optional<int> choiceTimeUnit(int choice)
{
    // Rejects -1, which a button group with nothing checked reports.
    if (choice < 0 || choice > 3)
        return std::nullopt;
    return timeUnits[choice];
}

int timeListPosition(int slot)
{
    // There are 48 half-hour slots: 47 maps to itself, while 48 or -2 maps to -1.
    return slot >= 0 && slot < slotCount ? slot : -1;
}

SettingsFormState shownSettings(const SettingsFormValues &values)
{
    SettingsFormState state;
    state.timeUnitChoice = timeUnitChoice(values.timeUnit);
    state.startPosition = timeListPosition(values.startSlot);
    state.stopPosition = timeListPosition(values.stopSlot);
    // A height of 5 read from the file shows as 11, and 150 shows as 99.
    state.cellHeight = cellHeightRange.clamp(values.cellHeight);
    state.autoWidth = values.autoWidth;
    state.cellWidth = cellWidthRange.clamp(values.cellWidth);
    state.zoomWidth = zoomWidthRange.clamp(values.zoomWidth);
    state.multiUser = values.multiUser;
    state.autoRefresh = values.autoRefresh;
    state.extras = values.extras;
    state.databaseFolder = values.databaseFolder;
    return state;
}

DisplayPreferences preferencesAfterForm(DisplayPreferences running, const SettingsFormState &stored)
{
    DisplayPreferences next = running;
    next.timeUnit = choiceTimeUnit(stored.timeUnitChoice).value_or(running.timeUnit);
    if (cellHeightRange.contains(stored.cellHeight))
        next.cellHeight = stored.cellHeight;
    if (stored.startPosition >= 0)
        next.startSlot = next.provisionalStartRow = stored.startPosition;
    if (stored.stopPosition >= 0)
        next.stopSlot = next.provisionalStopRow = stored.stopPosition;
    next.autoWidth = stored.autoWidth;
    // With auto width on, both widths are stored as 0 whatever the fields hold.
    next.cellWidth = stored.autoWidth ? 0 : stored.cellWidth;
    next.zoomWidth = stored.autoWidth ? 0 : stored.zoomWidth;
    next.multiUser = stored.multiUser;
    next.autoRefresh = stored.autoRefresh;
    next.extras = stored.extras;
    return next;
}
