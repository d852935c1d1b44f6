/*
 * Fills the values the settings window shows from the ini file, each with the default the window
 * uses when the key is missing. AutoRefresh and the section Extra go through the shared readers of
 * settingsfile, not through direct reads.
 */
#include "settingsformvalues.h"

#include "folders.h"
#include "settingsfile.h"

using namespace SettingsKeys;

SettingsFormValues readSettingsFormValues(const IniFile &file, const QString &programFolder)
{
    SettingsFormValues v;
    v.timeUnit = file.readInteger(sectionOptions, displayUnit, 30);
    v.startSlot = file.readInteger(sectionActiveTime, start, 16);
    v.stopSlot = file.readInteger(sectionActiveTime, stop, 47);
    v.cellHeight = file.readInteger(sectionDiverse, cellHeight, 24);
    v.autoWidth = file.readBool(sectionDiverse, autoWidth, true);
    v.cellWidth = file.readInteger(sectionDiverse, cellWidth, 0);
    v.zoomWidth = file.readInteger(sectionDiverse, zoom, 0);
    v.databaseFolder = file.readString(sectionDb, path, withTrailingSeparator(programFolder, 1));
    v.multiUser = file.readBool(sectionDiverse, multiUser, false);
    // The shared reader counts a missing key as on. Reading it directly with a false default would
    // differ from what the main window runs with.
    v.autoRefresh = readAutoRefresh(file);
    v.extras = readExtraFeatures(file);
    return v;
}
