#include "appointmentstep.h"

#include "platform/errors.h"

AppointmentStep::AppointmentStep(const AppointmentChange &change, ChangeWriter write)
    : m_change(change)
    , m_write(std::move(write))
{ }

void AppointmentStep::undo()
{
    run(m_change.reversed());
}

void AppointmentStep::redo()
{
    run(m_change);
}

void AppointmentStep::run(const AppointmentChange &change)
{
    if (m_skipNext) {
        m_skipNext = false;
        return;
    }
    // QUndoStack cannot be told that a step failed; the history reads the failure and undoes
    // the stack's move, which then comes back here to be skipped.
    try {
        if (!m_write(change))
            m_failure = Failure {};
    } catch (const MirvoError &) {
        m_failure = Failure { std::current_exception() };
    }
    m_skipNext = m_failure.has_value();
}

std::optional<AppointmentStep::Failure> AppointmentStep::takeFailure()
{
    return std::exchange(m_failure, std::nullopt);
}
