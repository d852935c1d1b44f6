#pragma once

#include "data/appointmentconflict.h"

#include <QString>
#include <functional>

class QWidget;

// An interface text by number.
using TextLookup = std::function<QString(int)>;

// The questions asked when another workstation changed or deleted an appointment that this
// copy is about to save or delete: small modal boxes (objectName "ConflictQuestion") whose
// buttons carry the answer as their objectName: "mine" or "theirs".

// After OK in the appointment dialog. A changed row: overwrite it, or take the other version.
// A deleted row: save the appointment again as new, or drop the change. The box must be
// answered: neither Escape nor its close box picks an answer for the user.
ConflictChoice askSaveConflict(StoredRow found, const TextLookup &texts, QWidget *parent);

// Before deleting a row that changed since it was shown: delete anyway, or keep it. Escape keeps.
ConflictChoice askDeleteChanged(const TextLookup &texts, QWidget *parent);

// Before an undo or redo writes over a row that another workstation changed or deleted since
// this copy's change: write it anyway (put the row back when deleted), or leave their version.
// Escape leaves it.
ConflictChoice askUndoConflict(StoredRow found, const TextLookup &texts, QWidget *parent);

// Before bringing back a version of an appointment from the record of changes, when the row
// changed or was deleted after that change: bring it back anyway, or keep what is there now.
// Escape keeps.
ConflictChoice askRestoreConflict(StoredRow found, const TextLookup &texts, QWidget *parent);

// The built-in Danish texts, for a window that was given no text table.
QString builtInText(int number);
