#pragma once

#include <QString>
#include <functional>

class QWidget;

// How a window's storing closing ended.
enum class ClosingStore
{
    Stored, // every step ran: the window closes
    LeftUnsaved, // Mirvo.ini could not be written and the user closes without saving
    Failed, // another failure, shown in the error box: the window stays open
};

// Runs a window's closing steps `store`. When Mirvo.ini cannot be written, a question shows the
// error's text ("Unable to write to ...") and offers to try again, which runs the steps again
// from the first, or to close without saving (also Escape and the question's close box), so a
// file that stays unwritable never holds the window open. `texts` gives the button captions by
// number; without it they are the built-in Danish ones.
ClosingStore storeBeforeClosing(
    const std::function<void()> &store, const std::function<QString(int)> &texts, QWidget *window);
