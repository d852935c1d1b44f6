#pragma once

#include "data/appointmentchange.h"

#include <QList>
#include <QUndoCommand>
#include <exception>
#include <functional>
#include <optional>

// Writes a change to an appointment row: true when the row now holds change.after, false when
// the user chose to leave another workstation's version; throws MirvoError when the database
// refuses.
using ChangeWriter = std::function<bool(const AppointmentChange &)>;
// The same for the changes of one step of several rows (an import), written together.
using GroupWriter = std::function<bool(const QList<AppointmentChange> &)>;

// One change this copy made (one row, or the rows of one import), as a step that can be undone
// and redone. It is recorded after its
// first write, so the first redo (the stack's push) writes nothing. A write that fails or is
// declined leaves the step where it was: it remembers why, and skips the stack's next call, by
// which the history puts the stack back.
class AppointmentStep : public QUndoCommand
{
public:
    AppointmentStep(const QList<AppointmentChange> &changes, GroupWriter write);

    void undo() override;
    void redo() override;

    // The first change of the step, which names the appointment it is about.
    const AppointmentChange &change() const { return m_changes.first(); }

    struct Failure
    {
        std::exception_ptr error; // what the database said; none when the user declined
    };
    // Why the last undo or redo did not happen, if it did not; cleared as it is read.
    std::optional<Failure> takeFailure();

private:
    void run(const QList<AppointmentChange> &changes);

    QList<AppointmentChange> m_changes;
    GroupWriter m_write;
    bool m_skipNext = true;
    std::optional<Failure> m_failure;
};
