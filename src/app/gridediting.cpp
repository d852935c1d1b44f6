#include "gridediting.h"

#include "appointments/appointmenthistory.h"
#include "data/appointmentconflict.h"
#include "platform/messages.h"
#include "schedule/plannergrid.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

GridEditing::GridEditing(PlannerGrid *grid, QSqlDatabase db, TextLookup texts, std::function<void()> reread,
    std::function<void()> deleteSelected, QWidget *window)
    : QObject()
    , m_grid(grid)
    , m_db(db)
    , m_texts(std::move(texts))
    , m_reread(std::move(reread))
    , m_window(window)
    , m_history(new AppointmentHistory(
          db, [this](StoredRow found) { return askUndoConflict(found, m_texts, m_window); }, this))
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
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, guard([this] { undo(); }));
    connect(m_redo, &QAction::triggered, this, guard([this] { redo(); }));
    connect(m_history->stack(), &QUndoStack::indexChanged, this, [this] { updateActions(); });
    connect(grid, &PlannerGrid::blockDropped, this,
        guard([this](const QString &key, const QDateTime &start, const QDateTime &end, int resource) {
            moveBlock(key, start, end, resource);
        }));
    connect(grid, &PlannerGrid::deleteRequested, this, guard([deleteSelected] { deleteSelected(); }));
    updateActions();
}

void GridEditing::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_grid->setBlocksEditable(on);
    m_history->clear();
    updateActions();
}

void GridEditing::record(const AppointmentChange &change)
{
    if (m_enabled)
        m_history->record(change);
}

void GridEditing::moveBlock(const QString &key, const QDateTime &start, const QDateTime &end, int resource)
{
    const auto &items = m_grid->items();
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.key == key; });
    if (item == items.end())
        return;
    const Appointment read = *item;
    Appointment values = read;
    values.start = start;
    values.end = end;
    values.resource = resource;
    AppointmentChange change;
    const std::optional<QString> written = AppointmentConflicts(m_db).save(
        read, values, [this](StoredRow found) { return askSaveConflict(found, m_texts, m_window); }, &change);
    record(change);
    m_reread();
    // The block stays selected where it landed, ready for the next move or Delete.
    if (written)
        m_grid->selectItem(*written);
}

void GridEditing::undo()
{
    if (!m_enabled)
        return;
    const QString key = m_history->undoKey();
    const bool undone = m_history->undo();
    m_reread();
    // The selection goes with the block, back where it was; none stays where it had been.
    if (undone)
        m_grid->selectItem(key);
}

void GridEditing::redo()
{
    if (!m_enabled)
        return;
    const QString key = m_history->redoKey();
    const bool redone = m_history->redo();
    m_reread();
    if (redone)
        m_grid->selectItem(key);
}

void GridEditing::updateActions()
{
    m_undo->setEnabled(m_enabled && m_history->canUndo());
    m_redo->setEnabled(m_enabled && m_history->canRedo());
}
