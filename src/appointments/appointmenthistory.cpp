#include "appointmenthistory.h"

#include "appointmentstep.h"

#include <QUndoStack>

AppointmentHistory::AppointmentHistory(QSqlDatabase db, ConflictQuestion ask, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_ask(std::move(ask))
    , m_stack(new QUndoStack(this))
{ }

void AppointmentHistory::record(const AppointmentChange &change)
{
    // A save that changed nothing (OK on an unchanged dialog) would be an undo that does nothing.
    const bool unchanged
        = change.before && change.after && compareStored(*change.before, change.after) == StoredRow::AsRead;
    if (change.isEmpty() || unchanged)
        return;
    m_stack->push(new AppointmentStep(
        change, [this](const AppointmentChange &c) { return AppointmentConflicts(m_db).apply(c, m_ask); }));
}

bool AppointmentHistory::undo()
{
    return move(true);
}

bool AppointmentHistory::redo()
{
    return move(false);
}

bool AppointmentHistory::move(bool back)
{
    if (back ? !m_stack->canUndo() : !m_stack->canRedo())
        return false;
    AppointmentStep *next = step(back ? m_stack->index() - 1 : m_stack->index());
    back ? m_stack->undo() : m_stack->redo();
    const std::optional<AppointmentStep::Failure> failure = next->takeFailure();
    if (!failure)
        return true;
    // The step skips this call: the stack goes back to where it was, nothing written.
    back ? m_stack->redo() : m_stack->undo();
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

void AppointmentHistory::clear()
{
    m_stack->clear();
}
