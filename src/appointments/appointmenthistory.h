#pragma once

#include "appointmentstep.h"
#include "data/appointmentchange.h"

#include <QObject>

class QUndoStack;

// The changes this copy made to appointments (creates, saves, moves, resizes, deletes), to be
// undone and redone in order. The history writes nothing itself: each undo and redo is handed
// the writer that puts a step's change into the database. One that fails or is declined
// changes nothing, and the step stays where it was.
class AppointmentHistory : public QObject
{
    Q_OBJECT

public:
    explicit AppointmentHistory(QObject *parent = nullptr);

    // Adds a change that has been written; an empty one, or one that left the row as it was, is
    // no step.
    void record(const AppointmentChange &change);
    // Adds a change of a repeating booking, made on the block `key`, as one step.
    void recordSeries(const SeriesChange &change, const QString &key);
    // Adds the changes of one command (an import) as one step; none is no step.
    void record(const QList<AppointmentChange> &changes);
    // True when the step was undone (redone) by `write`; false when there was none or the
    // writer left the other workstation's version. Rethrows the writer's error, with the step
    // kept.
    // Steps of repeating bookings are written by `writeSeries`, a step of several rows by `group`.
    bool undo(const ChangeWriter &write, const SeriesWriter &writeSeries = {}, const GroupWriter &group = {});
    bool redo(const ChangeWriter &write, const SeriesWriter &writeSeries = {}, const GroupWriter &group = {});
    // Forgets every step.
    void clear();
    bool canUndo() const;
    bool canRedo() const;
    // The appointment the next undo (redo) changes; empty when there is none.
    QString undoKey() const;
    QString redoKey() const;
    int count() const;

    QUndoStack *stack() const { return m_stack; }

private:
    bool move(
        bool back, const ChangeWriter &write, const SeriesWriter &writeSeries, const GroupWriter &group);
    AppointmentStep *step(int index) const;

    QUndoStack *m_stack;
    // The writer of the undo or redo under way; none between them.
    const ChangeWriter *m_write = nullptr;
    const SeriesWriter *m_writeSeries = nullptr;
    const GroupWriter *m_group = nullptr;
};
