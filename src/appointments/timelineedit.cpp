#include "timelineedit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

bool timeKeyAllowed(QChar c, const RegionalSettings &regional)
{
    const char16_t u = c.unicode();
    return u == 8 || u == 9 || u == 13 || (u >= u'0' && u <= u'9') || c == regional.timeSeparator;
}

QString timeCharacters(const QString &text, const RegionalSettings &regional)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == regional.timeSeparator)
            kept.append(c);
    }
    return kept;
}

namespace {

// Editing commands are not typed characters: they keep working like the context menu does.
bool isEditingCommand(QKeyEvent *event)
{
    for (const QKeySequence::StandardKey key : { QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
             QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo }) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

TimeLineEdit::TimeLineEdit(const RegionalSettings &regional, QWidget *parent)
    : QLineEdit(parent)
    , m_regional(regional)
{ }

void TimeLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteTimeCharacters(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Delete reports a DEL character on some platforms and Esc an ESC character, yet neither
    // types anything: Esc closes the drop-down list.
    const bool typesCharacter
        = !typed.isEmpty() && event->key() != Qt::Key_Delete && event->key() != Qt::Key_Escape;
    if (typesCharacter && !isEditingCommand(event) && !timeKeyAllowed(typed.at(0), m_regional)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's own paste would insert the clipboard as it is. Qt connects it by the slot's
    // name, which only a disconnect by name undoes; the other form covers a newer Qt.
    for (QAction *action : menu->actions()) {
        const bool pastes = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))
            || disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (pastes)
            connect(
                action, &QAction::triggered, this, [this] { pasteTimeCharacters(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void TimeLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
        && !isReadOnly()) {
        deselect();
        pasteTimeCharacters(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TimeLineEdit::pasteTimeCharacters(QClipboard::Mode mode)
{
    const QString text = timeCharacters(QGuiApplication::clipboard()->text(mode), m_regional);
    if (!text.isEmpty() && !isReadOnly())
        insert(text);
}

QString TimeLineEdit::droppedText(const QDropEvent *event) const
{
    const QString text = event->mimeData()->text();
    return event->source() == this ? text : timeCharacters(text, m_regional);
}

void TimeLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedText(event).isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TimeLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedText(event).isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TimeLineEdit::dropEvent(QDropEvent *event)
{
    const QString text = droppedText(event);
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    if (text == event->mimeData()->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The drag's own data stays as its source made it; the field gets a copy holding only
    // what it takes.
    QMimeData kept;
    kept.setText(text);
    QDropEvent filtered(
        event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}
