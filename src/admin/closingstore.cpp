/*
 * Runs a window's closing steps and turns the outcome into a ClosingStore value, looping while the
 * settings file cannot be written. A SettingsWriteError is caught inside the guarded call and
 * becomes a question rather than an error box. Any other failure is left to Messages::guarded and
 * ends as Failed.
 */
#include "closingstore.h"

#include "data/texttable.h"
#include "platform/messages.h"
#include "platform/question.h"
#include "settings/inifile.h"

namespace {

enum Text
{
    TryAgainButton = 121,
    CloseUnsavedButton = 122,
};

const QString tryAgain = QStringLiteral("tryAgain");
const QString closeUnsaved = QStringLiteral("closeWithoutSaving");

} // namespace

ClosingStore storeBeforeClosing(
    const std::function<void()> &store, const std::function<QString(int)> &texts, QWidget *window)
{
    // Captions come from the window's text function when one is given, otherwise from a fresh
    // TextTable.
    const auto caption
        = [&texts](int number) { return texts ? texts(number) : TextTable().lookupText(number); };
    for (;;) {
        QString unwritable;
        const bool stored = Messages::guarded([&] {
            try {
                store();
            } catch (const SettingsWriteError &e) {
                unwritable = e.message();
            }
        });
        // With no write error, a false result from guarded means some other failure was already
        // reported.
        if (unwritable.isEmpty())
            return stored ? ClosingStore::Stored : ClosingStore::Failed;
        const QString answer = askQuestion(QStringLiteral("SettingsWriteQuestion"), unwritable, QString(),
            { { tryAgain, caption(TryAgainButton) }, { closeUnsaved, caption(CloseUnsavedButton) } },
            closeUnsaved, window);
        // closeUnsaved is also the question's default answer. Any other answer reruns store from
        // its first step.
        if (answer == closeUnsaved)
            return ClosingStore::LeftUnsaved;
    }
}
