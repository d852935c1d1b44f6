#include "storesettingsform.h"

#include "platform/messages.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"

using namespace SettingsKeys;

void storeSettingsForm(const SettingsFormState &state, const QString &folderAtShowing, IniFile &file)
{
    // The folder is read only at start-up, so a new one needs a restart.
    if (state.databaseFolder.trimmed() != folderAtShowing)
        Messages::show(QString::fromLatin1(RestartMessage));

    if (const std::optional<int> minutes = choiceTimeUnit(state.timeUnitChoice))
        file.writeInteger(sectionOptions, displayUnit, *minutes);

    file.writeInteger(sectionActiveTime, start, state.startPosition);
    file.writeInteger(sectionActiveTime, stop, state.stopPosition);

    if (cellHeightRange.contains(state.cellHeight))
        file.writeInteger(sectionDiverse, cellHeight, state.cellHeight);

    file.writeBool(sectionDiverse, autoWidth, state.autoWidth);
    // Kept even with automatic widths, so clearing the box later brings them back.
    file.writeInteger(sectionDiverse, cellWidth, state.cellWidth);
    file.writeInteger(sectionDiverse, zoom, state.zoomWidth);

    file.writeBool(sectionDiverse, multiUser, state.multiUser);
    writeAutoRefresh(file, state.autoRefresh);
    writeExtraFeatures(file, state.extras);

    file.writeString(sectionDb, path, state.databaseFolder);
}
