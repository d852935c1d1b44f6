/*
 * Asks at start-up, with no parent window, whether to quit or to use the program folder's database
 * in place of the configured one. The message differs depending on whether the configured folder
 * exists.
 */
#include "localdatabasequestion.h"

#include "data/defaulttexts.h"
#include "platform/question.h"

#include <QDir>

namespace {

enum Text
{
    QuitButton = 2,
    FolderMissingText = 123,
    FileMissingText = 124,
    LocalDatabaseText = 125,
    UseLocalButton = 126,
};

} // namespace

bool confirmLocalDatabase(
    const QString &configuredFolder, bool folderExists, const QString &localPath, std::optional<int> language)
{
    // Each text is looked up by number in the built-in table for the given language.
    const auto text = [language](int number) { return builtInLanguageText(language, number); };
    const QString quit = QStringLiteral("quit");
    const QString useLocal = QStringLiteral("useLocal");
    // Quitting is the default: going on in a file the others do not see must be a choice.
    const QString answer = askQuestion(QStringLiteral("LocalDatabaseQuestion"),
        text(folderExists ? FileMissingText : FolderMissingText)
            .arg(QDir::toNativeSeparators(configuredFolder)),
        text(LocalDatabaseText).arg(QDir::toNativeSeparators(localPath)),
        { { quit, text(QuitButton) }, { useLocal, text(UseLocalButton) } }, quit, nullptr);
    return answer == useLocal;
}
