#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

class QWidget;

// The program's message boxes. Every text is also printed on standard error, so a user who
// started the program from a terminal sees it. Tests replace the boxes with a recorder.
namespace Messages {

enum class Kind
{
    Information,
    Error
};

struct Shown
{
    Kind kind;
    QString text;
    QString detail;
};

using Recorder = std::function<void(const Shown &)>;

// An expected message: a modal box with one OK button and the exact text.
void show(const QString &text, const QString &detail = {});

// An unexpected error, shown with the error's own text.
void showError(const QString &text);

// The text a failure is shown with: a MirvoError's message, another exception's what().
QString errorText(const std::exception_ptr &failure);

// Errors the program does not expect (a rejected statement, a locked database, a settings file
// that cannot be written) are exceptions, and they travel only through the program's own code:
// every entry from Qt into it (a slot or lambda a signal calls, an event handler, a dialog's
// closing) runs its body here, connections through guard(). Nothing ever unwinds through Qt's
// frames, which are built without exception support.
//
// A failure stops the entry and shows in the error box with its own text; the program goes on.
// An entry run inside another on the same event-loop level (a slot of a signal that a running
// command emitted) hands its failure to that command instead, which reports it once when it
// ends. Returns false when the entry, or one inside it, failed.
bool guarded(const std::function<void()> &entry);

// guarded() as a slot for connect(): runs `f` with the signal's arguments, or with none when
// `f` takes none.
template<typename F> auto guard(F f)
{
    return [f = std::move(f)](auto &&...args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

// Replaces the boxes (nullptr restores them).
void setRecorder(Recorder recorder);

} // namespace Messages
