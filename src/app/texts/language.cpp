/*
 * Gives each language code the number that selects its text-table rows, and finds the
 * installation's code in two ini files. Config.ini supplies a product name and version, and
 * together they name the section of Sls.ini to read. The code stays "DK" when Config.ini is not a
 * file, and the number is always taken from the code finally chosen.
 */
#include "language.h"

#include "settings/folders.h"
#include "settings/inifile.h"

#include <QFileInfo>

namespace {
const QString danish = QStringLiteral("DK");
}

std::optional<int> languageNumber(const QString &code)
{
    if (code == danish)
        return 1;
    if (code == QLatin1StringView("S"))
        return 3;
    if (code == QLatin1StringView("N"))
        return 4;
    return std::nullopt;
}

LanguageChoice selectLanguage(const QString &programFolder, const QString &reportedDataFolder)
{
    LanguageChoice choice { danish, std::nullopt };
    const QString config = programFilePath(programFolder, QStringLiteral("Config.ini"));
    if (QFileInfo(config).isFile()) {
        const IniFile configFile(config);
        const QString version
            = configFile.readString(QStringLiteral("Version"), QStringLiteral("Version"), {});
        const QString product
            = configFile.readString(QStringLiteral("Version"), QStringLiteral("ProductName"), {});
        const IniFile sls(commonDataFolder(reportedDataFolder) + QStringLiteral("Sls.ini"));
        // For product "X" and version "5" the section is "X-5"; when that section has no "Lang"
        // key, the default "DK" is returned.
        choice.code = sls.readString(product + u'-' + version, QStringLiteral("Lang"), danish);
    }
    choice.number = languageNumber(choice.code);
    return choice;
}
