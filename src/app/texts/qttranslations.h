#pragma once

#include <QLibraryInfo>
#include <QString>
#include <QStringList>

// The locales whose Qt translations suit a language code, best first: "DK" Danish, "S" Swedish,
// "N" Norwegian Bokmål, else Nynorsk (Qt has a Nynorsk translation but none in Bokmål). Any other
// code has none.
QStringList qtTranslationLocales(const QString &languageCode);

// Installs Qt's own translation (standard buttons, print and colour dialogs, context menus) for
// the interface language, from `folder`, replacing one installed before. Returns whether one was
// installed; without one Qt's texts stay English.
bool installQtTranslations(
    const QString &languageCode, const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
