#pragma once

#include "admin/settingsformstate.h"

class IniFile;

inline constexpr auto RestartMessage = "Genstart program !";

// Writes the settings window's choices to Mirvo.ini, in its fixed order: the restart message
// when the trimmed folder text differs from the one remembered at showing, then each key. A
// MirvoError from the file stops it there; what was written before stays written.
void storeSettingsForm(const SettingsFormState &state, const QString &folderAtShowing, IniFile &file);
