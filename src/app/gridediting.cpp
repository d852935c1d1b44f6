/*
 * Connects the grid's drops and delete requests, and the window's undo and redo keys, to
 * AppointmentChanges. When another workstation changed the row, the conflict questions are asked
 * over the window. After each successful move, undo or redo, the affected block is selected by its
 * key. The actions' enabled state follows the undo stack's index.
 */
#include "gridediting.h"

#include "appointments/appointmentchanges.h"
#include "appointments/appointmenthistory.h"
#include "platform/messages.h"
#include "schedule/plannergrid.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

GridEditing::GridEditing(PlannerGrid *grid, AppointmentChanges *changes, TextLookup texts,
    std::function<void()> deleteSelected, QWidget *window)
    : QObject()
    , m_grid(grid)
    , m_changes(changes)
    , m_texts(std::move(texts))
    , m_window(window)
    , m_undo(new QAction(window))
    , m_redo(new QAction(window))
{
    using Messages::guard;
    m_undo->setObjectName(QStringLiteral("UndoEdit"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setObjectName(QStringLiteral("RedoEdit"));
    m_redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    for (QAction *action : { m_undo, m_redo }) {
        // WindowShortcut makes the keys work anywhere in the window, even when the grid does not
        // have focus.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, guard([this] { undo(); }));
    connect(m_redo, &QAction::triggered, this, guard([this] { redo(); }));
    // Every change of the undo stack's index, from any command, refreshes whether undo and redo
    // can be used.
    connect(changes->history().stack(), &QUndoStack::indexChanged, this, [this] { updateActions(); });
    connect(grid, &PlannerGrid::blockDropped, this,
        guard([this](const QString &key, const QDateTime &start, const QDateTime &end, int resource) {
            moveBlock(key, start, end, resource);
        }));
    connect(grid, &PlannerGrid::deleteRequested, this, guard([deleteSelected] { deleteSelected(); }));
    updateActions();
}

void GridEditing::setEnabled(bool on)
{
    m_enabled = on;
    // Only the grid's blocks are switched; the undo and redo actions stay available either way.
    m_grid->setBlocksEditable(on);
}

void GridEditing::moveBlock(const QString &key, const QDateTime &start, const QDateTime &end, int resource)
{
    const auto &items = m_grid->model().items();
    // A key that is no longer in the model leaves everything as it is, with no error.
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.key == key; });
    if (item == items.end())
        return;
    const Appointment read = *item;
    const std::optional<QString> written = m_changes->move(read, start, end, resource,
        [this](StoredRow found) { return askSaveConflict(found, m_texts, m_window); });
    // The block stays selected where it landed, ready for the next move or Delete.
    if (written)
        m_grid->selectItem(*written);
}

void GridEditing::undo()
{
    // The key is taken before the undo runs, so it names the step being undone rather than the
    // step after it.
    const QString key = m_changes->history().undoKey();
    // The selection goes with the block, back where it was; none stays where it had been.
    if (m_changes->undo([this](StoredRow found) { return askUndoConflict(found, m_texts, m_window); }))
        m_grid->selectItem(key);
}

void GridEditing::redo()
{
    const QString key = m_changes->history().redoKey();
    if (m_changes->redo([this](StoredRow found) { return askUndoConflict(found, m_texts, m_window); }))
        m_grid->selectItem(key);
}

void GridEditing::updateActions()
{
    m_undo->setEnabled(m_changes->history().canUndo());
    m_redo->setEnabled(m_changes->history().canRedo());
}
