#include "appointmentstep.h"

#include "platform/errors.h"

AppointmentStep::AppointmentStep(const QList<AppointmentChange> &changes, GroupWriter write)
    : m_changes(changes)
    , m_write(std::move(write))
{ }

void AppointmentStep::undo()
{
    // The last change first, each the other way round.
    QList<AppointmentChange> back;
    back.reserve(m_changes.size());
    for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it)
        back.append(it->reversed());
    run(back);
}

void AppointmentStep::redo()
{
    run(m_changes);
}

void AppointmentStep::run(const QList<AppointmentChange> &changes)
{
    if (m_skipNext) {
        m_skipNext = false;
        return;
    }
    // QUndoStack cannot be told that a step failed; the history reads the failure and undoes
    // the stack's move, which then comes back here to be skipped.
    try {
        if (!m_write(changes))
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
