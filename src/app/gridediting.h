#pragma once

#include "appointments/conflictquestion.h"
#include "data/appointmentchange.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <functional>

class AppointmentHistory;
class PlannerGrid;
class QAction;
class QWidget;

// Editing appointments in the grid itself, an opt-in feature: blocks moved and resized with the
// mouse are saved as the appointment dialog saves (checked against another workstation's
// change), Delete deletes the selected appointment, and Ctrl+Z / Ctrl+Y undo and redo the
// changes made in this copy. Off, none of it does anything and no change is recorded.
class GridEditing : public QObject
{
    Q_OBJECT

public:
    // `reread` has the grid read its appointments anew; `deleteSelected` is the delete command.
    // The undo and redo actions go on `window`, which also parents the questions; whoever makes
    // this object owns it, and it goes before the connection does.
    GridEditing(PlannerGrid *grid, QSqlDatabase db, TextLookup texts, std::function<void()> reread,
        std::function<void()> deleteSelected, QWidget *window);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // A change written by one of the appointment commands, to be undone later.
    void record(const AppointmentChange &change);

    // Saves the block `key` of the grid with new times and resource, re-reads and selects it
    // where it landed. Throws
    // MirvoError; the grid then still shows the appointment where it is stored.
    void moveBlock(const QString &key, const QDateTime &start, const QDateTime &end, int resource);
    // Undo and redo, followed by a re-read. Throw MirvoError with the step kept.
    void undo();
    void redo();

    AppointmentHistory *history() const { return m_history; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

private:
    void updateActions();

    PlannerGrid *m_grid;
    QSqlDatabase m_db;
    TextLookup m_texts;
    std::function<void()> m_reread;
    QWidget *m_window;
    AppointmentHistory *m_history;
    QAction *m_undo;
    QAction *m_redo;
    bool m_enabled = false;
};
