#pragma once

#include "appointments/conflictquestion.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class AppointmentChanges;
class PlannerGrid;
class QAction;
class QWidget;

// Editing appointments from the grid. Opt-in: blocks moved and resized with the mouse are saved
// as the appointment dialog saves (checked against another workstation's change), and Delete
// deletes the selected appointment; off, the grid does neither. Always: Ctrl+Z and Ctrl+Y
// (Ctrl+Shift+Z) undo and redo the changes made in this copy, whichever command made them.
// Every change goes through AppointmentChanges, which the grid then follows.
class GridEditing : public QObject
{
    Q_OBJECT

public:
    // `deleteSelected` is the delete command. The undo and redo actions go on `window`, which
    // also parents the questions; whoever makes this object owns it, and it goes before
    // `changes` does.
    GridEditing(PlannerGrid *grid, AppointmentChanges *changes, TextLookup texts,
        std::function<void()> deleteSelected, QWidget *window);

    // Moving, resizing and Delete on or off.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // Saves the block `key` of the grid with new times and resource and selects it where it
    // landed. Throws MirvoError; the grid then still shows the appointment where it is stored.
    void moveBlock(const QString &key, const QDateTime &start, const QDateTime &end, int resource);
    // Undo and redo. Throw MirvoError with the step kept.
    void undo();
    void redo();

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

private:
    void updateActions();

    PlannerGrid *m_grid;
    AppointmentChanges *m_changes;
    TextLookup m_texts;
    QWidget *m_window;
    QAction *m_undo;
    QAction *m_redo;
    bool m_enabled = false;
};
