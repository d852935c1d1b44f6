#pragma once

#include "data/appointmentchange.h"

#include <QUndoCommand>
#include <exception>
#include <functional>
#include <optional>

// Writes a change to an appointment row: true when the row now holds change.after, false when
// the user chose to leave another workstation's version; throws MirvoError when the database
// refuses.
using ChangeWriter = std::function<bool(const AppointmentChange &)>;

// One change this copy made, as a step that can be undone and redone. It is recorded after its
// first write, so the first redo (the stack's push) writes nothing. A write that fails or is
// declined leaves the step where it was: it remembers why, and skips the stack's next call, by
// which the history puts the stack back.
class AppointmentStep : public QUndoCommand
{
public:
    AppointmentStep(const AppointmentChange &change, ChangeWriter write);

    void undo() override;
    void redo() override;

    const AppointmentChange &change() const { return m_change; }

    struct Failure
    {
        std::exception_ptr error; // what the database said; none when the user declined
    };
    // Why the last undo or redo did not happen, if it did not; cleared as it is read.
    std::optional<Failure> takeFailure();

private:
    void run(const AppointmentChange &change);

    AppointmentChange m_change;
    ChangeWriter m_write;
    bool m_skipNext = true;
    std::optional<Failure> m_failure;
};
