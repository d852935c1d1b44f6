/*
 * Puts conflict questions to the user as modal warning boxes with two buttons, mine and theirs.
 * Each public function picks the texts by number from `texts` and the role of the theirs button,
 * and ask shows the box and maps the clicked button to a ConflictChoice. Only the save question
 * gives both buttons the accept role; the delete, undo and restore questions give theirs the
 * reject role.
 */
#include "conflictquestion.h"

#include "data/texttable.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Numbers of the interface texts looked up through TextLookup; some serve more than one question,
// such as TakeTheirsButton, UndoRestoreButton and KeepButton.
enum Text
{
    SaveChangedText = 66,
    SaveDeletedText = 67,
    OverwriteButton = 68,
    TakeTheirsButton = 69,
    SaveAsNewButton = 70,
    DropMineButton = 71,
    DeleteChangedText = 72,
    DeleteAnywayButton = 73,
    KeepButton = 74,
    UndoChangedText = 95,
    UndoDeletedText = 96,
    UndoOverwriteButton = 97,
    UndoRestoreButton = 98,
    LeaveDeletedButton = 99,
    RestoreChangedText = 162,
    RestoreDeletedText = 163,
    RestoreButton = 164,
};

ConflictChoice ask(const QString &text, const QString &mine, const QString &theirs,
    QMessageBox::ButtonRole theirsRole, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mirvo"), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("ConflictQuestion"));
    QPushButton *mineButton = box.addButton(mine, QMessageBox::AcceptRole);
    mineButton->setObjectName(QStringLiteral("mine"));
    QPushButton *theirsButton = box.addButton(theirs, theirsRole);
    theirsButton->setObjectName(QStringLiteral("theirs"));
    // Keeping the row is the safe answer to a deletion, so Enter and Escape give it there.
    if (theirsRole == QMessageBox::RejectRole)
        box.setDefaultButton(theirsButton);
    box.exec();
    // Anything but the mine button, whether the theirs button or no button at all, gives Theirs.
    return box.clickedButton() == mineButton ? ConflictChoice::Mine : ConflictChoice::Theirs;
}

} // namespace

ConflictChoice askSaveConflict(StoredRow found, const TextLookup &texts, QWidget *parent)
{
    // Both answers take the accept role, so the box has no escape button and waits for one.
    if (found == StoredRow::Deleted)
        return ask(texts(SaveDeletedText), texts(SaveAsNewButton), texts(DropMineButton),
            QMessageBox::AcceptRole, parent);
    return ask(texts(SaveChangedText), texts(OverwriteButton), texts(TakeTheirsButton),
        QMessageBox::AcceptRole, parent);
}

ConflictChoice askDeleteChanged(const TextLookup &texts, QWidget *parent)
{
    return ask(texts(DeleteChangedText), texts(DeleteAnywayButton), texts(KeepButton),
        QMessageBox::RejectRole, parent);
}

// A deleted row is offered putting it back, with the button text shared with askRestoreConflict; a
// changed row reuses the save question's take-theirs button.
ConflictChoice askUndoConflict(StoredRow found, const TextLookup &texts, QWidget *parent)
{
    if (found == StoredRow::Deleted)
        return ask(texts(UndoDeletedText), texts(UndoRestoreButton), texts(LeaveDeletedButton),
            QMessageBox::RejectRole, parent);
    return ask(texts(UndoChangedText), texts(UndoOverwriteButton), texts(TakeTheirsButton),
        QMessageBox::RejectRole, parent);
}

ConflictChoice askRestoreConflict(StoredRow found, const TextLookup &texts, QWidget *parent)
{
    if (found == StoredRow::Deleted)
        return ask(texts(RestoreDeletedText), texts(UndoRestoreButton), texts(LeaveDeletedButton),
            QMessageBox::RejectRole, parent);
    return ask(
        texts(RestoreChangedText), texts(RestoreButton), texts(KeepButton), QMessageBox::RejectRole, parent);
}

// Builds a fresh TextTable for each lookup and asks it for the text.
QString builtInText(int number)
{
    return TextTable().lookupText(number);
}
