/*
 * Keeps appointment steps on a QUndoStack and hands each step the caller's writers only while one
 * undo or redo runs. record and recordSeries push steps whose callbacks write through the pointers
 * m_write, m_writeSeries and m_group. move sets those pointers, runs the stack's undo or redo, and
 * clears them again. When the step reports a failure, move moves the stack back the other way, so
 * the history's position is unchanged.
 */
#include "appointmenthistory.h"

#include "data/appointmentconflict.h"
#include "platform/errors.h"

#include <QUndoStack>

AppointmentHistory::AppointmentHistory(QObject *parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
{ }

void AppointmentHistory::record(const AppointmentChange &change)
{
    // A save that changed nothing (OK on an unchanged dialog) would be an undo that does nothing.
    const bool unchanged
        = change.before && change.after && compareStored(*change.before, change.after) == StoredRow::AsRead;
    if (change.isEmpty() || unchanged)
        return;
    // A single change takes the same path as a list, as a step of one row.
    record(QList<AppointmentChange> { change });
}

void AppointmentHistory::recordSeries(const SeriesChange &change, const QString &key)
{
    if (change.isEmpty())
        return;
    m_stack->push(new AppointmentStep(change, key, [this](const SeriesChange &c) {
        // A series step can only be written with a series writer passed to undo or redo; the
        // default empty writer makes it throw.
        if (!m_writeSeries || !*m_writeSeries)
            throw MirvoError(QStringLiteral("A repeating booking cannot be undone here"));
        return (*m_writeSeries)(c);
    }));
}

void AppointmentHistory::record(const QList<AppointmentChange> &changes)
{
    if (changes.isEmpty())
        return;
    m_stack->push(new AppointmentStep(changes, [this](const QList<AppointmentChange> &c) {
        if (c.size() == 1 || !m_group || !*m_group) {
            bool done = true;
            for (const AppointmentChange &change : c)
                done = (*m_write)(change) && done;
            return done;
        }
        return (*m_group)(c);
    }));
}

bool AppointmentHistory::undo(
    const ChangeWriter &write, const SeriesWriter &writeSeries, const GroupWriter &group)
{
    return move(true, write, writeSeries, group);
}

bool AppointmentHistory::redo(
    const ChangeWriter &write, const SeriesWriter &writeSeries, const GroupWriter &group)
{
    return move(false, write, writeSeries, group);
}

bool AppointmentHistory::move(
    bool back, const ChangeWriter &write, const SeriesWriter &writeSeries, const GroupWriter &group)
{
    if (back ? !m_stack->canUndo() : !m_stack->canRedo())
        return false;
    // An undo takes the step just below the stack's index and a redo the one at it. With three
    // steps and index 3, undo takes step 2, and after it a redo takes step 2 again.
    AppointmentStep *next = step(back ? m_stack->index() - 1 : m_stack->index());
    // These point at the caller's arguments, so they are valid only during this call and are
    // cleared before it returns.
    m_write = &write;
    m_writeSeries = &writeSeries;
    m_group = &group;
    back ? m_stack->undo() : m_stack->redo();
    const std::optional<AppointmentStep::Failure> failure = next->takeFailure();
    if (failure) {
        // The step skips this call: the stack goes back to where it was, nothing written.
        back ? m_stack->redo() : m_stack->undo();
    }
    m_write = nullptr;
    m_writeSeries = nullptr;
    m_group = nullptr;
    if (!failure)
        return true;
    // A failure without an error is a writer that declined, which gives false.
    if (failure->error)
        std::rethrow_exception(failure->error);
    return false;
}

AppointmentStep *AppointmentHistory::step(int index) const
{
    return static_cast<AppointmentStep *>(const_cast<QUndoCommand *>(m_stack->command(index)));
}

QString AppointmentHistory::undoKey() const
{
    return canUndo() ? step(m_stack->index() - 1)->key() : QString();
}

QString AppointmentHistory::redoKey() const
{
    return canRedo() ? step(m_stack->index())->key() : QString();
}

void AppointmentHistory::clear()
{
    m_stack->clear();
}

bool AppointmentHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool AppointmentHistory::canRedo() const
{
    return m_stack->canRedo();
}

int AppointmentHistory::count() const
{
    return m_stack->count();
}
