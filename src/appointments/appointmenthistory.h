#pragma once

#include "data/appointmentchange.h"
#include "data/appointmentconflict.h"

#include <QObject>
#include <QSqlDatabase>

class AppointmentStep;
class QUndoStack;

// The changes this copy made to appointments (moves, resizes, saves, deletes), to be undone
// and redone in order. An undo or redo writes only over the row as this copy left it; when
// another workstation changed it since, `ask` decides. One that fails or is declined changes
// nothing, and the step stays where it was.
class AppointmentHistory : public QObject
{
    Q_OBJECT

public:
    AppointmentHistory(QSqlDatabase db, ConflictQuestion ask, QObject *parent = nullptr);

    // Adds a change that has been written; an empty one, or one that left the row as it was, is
    // no step.
    void record(const AppointmentChange &change);
    // True when the step was undone (redone); false when there was none or the user left the
    // other workstation's version. Rethrows the database's error, with the step kept.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // The appointment the next undo (redo) changes; empty when there is none.
    QString undoKey() const;
    QString redoKey() const;
    int count() const;
    void clear();

    QUndoStack *stack() const { return m_stack; }

private:
    bool move(bool back);
    AppointmentStep *step(int index) const;

    QSqlDatabase m_db;
    ConflictQuestion m_ask;
    QUndoStack *m_stack;
};
