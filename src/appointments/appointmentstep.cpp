#include "appointmentstep.h"

#include "platform/errors.h"

AppointmentStep::AppointmentStep(const AppointmentChange &change, ChangeWriter write)
    : m_key(change.key())
    , m_write(
          [change, write = std::move(write)](bool back) { return write(back ? change.reversed() : change); })
{ }

AppointmentStep::AppointmentStep(const SeriesChange &change, const QString &key, SeriesWriter write)
    : m_key(key)
    , m_write(
          [change, write = std::move(write)](bool back) { return write(back ? change.reversed() : change); })
{ }

AppointmentStep::AppointmentStep(const QList<AppointmentChange> &changes, GroupWriter write)
    : m_key(changes.first().key())
    , m_write([changes, write = std::move(write)](bool back) {
        if (!back)
            return write(changes);
        // The last change first, each the other way round.
        QList<AppointmentChange> reversed;
        reversed.reserve(changes.size());
        for (auto it = changes.crbegin(); it != changes.crend(); ++it)
            reversed.append(it->reversed());
        return write(reversed);
    })
{ }

void AppointmentStep::undo()
{
    run(true);
}

void AppointmentStep::redo()
{
    run(false);
}

void AppointmentStep::run(bool back)
{
    if (m_skipNext) {
        m_skipNext = false;
        return;
    }
    // QUndoStack cannot be told that a step failed; the history reads the failure and undoes
    // the stack's move, which then comes back here to be skipped.
    try {
        if (!m_write(back))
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
