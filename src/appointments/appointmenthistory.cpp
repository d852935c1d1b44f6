#include "appointmenthistory.h"

#include "data/appointmentconflict.h"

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
    m_stack->push(new AppointmentStep(change, [this](const AppointmentChange &c) { return (*m_write)(c); }));
}

bool AppointmentHistory::undo(const ChangeWriter &write)
{
    return move(true, write);
}

bool AppointmentHistory::redo(const ChangeWriter &write)
{
    return move(false, write);
}

bool AppointmentHistory::move(bool back, const ChangeWriter &write)
{
    if (back ? !m_stack->canUndo() : !m_stack->canRedo())
        return false;
    AppointmentStep *next = step(back ? m_stack->index() - 1 : m_stack->index());
    m_write = &write;
    back ? m_stack->undo() : m_stack->redo();
    const std::optional<AppointmentStep::Failure> failure = next->takeFailure();
    if (failure) {
        // The step skips this call: the stack goes back to where it was, nothing written.
        back ? m_stack->redo() : m_stack->undo();
    }
    m_write = nullptr;
    if (!failure)
        return true;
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
    return canUndo() ? step(m_stack->index() - 1)->change().key() : QString();
}

QString AppointmentHistory::redoKey() const
{
    return canRedo() ? step(m_stack->index())->change().key() : QString();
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
