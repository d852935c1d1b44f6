#pragma once

#include "data/appointmentchange.h"
#include "data/series.h"

#include <QList>
#include <QUndoCommand>
#include <exception>
#include <functional>
#include <optional>

// Writes one change of an undo or redo; true when it was written, false when the user chose to
// leave another workstation's version; throws MirvoError when the database refuses.
using ChangeWriter = std::function<bool(const AppointmentChange &)>;
// Writes a change of repeating bookings in the same way, all its rows at once.
using SeriesWriter = std::function<bool(const SeriesChange &)>;
// The same for the changes of one step of several rows (an import), written together.
using GroupWriter = std::function<bool(const QList<AppointmentChange> &)>;

// One change this copy made (one row, a repeating booking's rows, or the rows of one import), as
// a step that can be undone and redone. It is recorded after its first write, so the first redo
// (the stack's push) writes nothing. A write that fails or is declined leaves the step where it
// was: it remembers why, and skips the stack's next call, by which the history puts the stack back.
class AppointmentStep : public QUndoCommand
{
public:
    AppointmentStep(const AppointmentChange &change, ChangeWriter write);
    // A change of a repeating booking, all its rows one step; `key` is the block it was made on.
    AppointmentStep(const SeriesChange &change, const QString &key, SeriesWriter write);
    // The rows of one command; the first names the appointment the step is about.
    AppointmentStep(const QList<AppointmentChange> &changes, GroupWriter write);

    void undo() override;
    void redo() override;

    // The appointment the step changes.
    const QString &key() const { return m_key; }

    struct Failure
    {
        std::exception_ptr error; // what the database said; none when the user declined
    };
    std::optional<Failure> takeFailure();

private:
    void run(bool back);

    QString m_key;
    // Writes the step forward or, with true, back.
    std::function<bool(bool back)> m_write;
    bool m_skipNext = true;
    std::optional<Failure> m_failure;
};
