#pragma once

#include "appointments/conflictquestion.h"
#include "data/changerecord.h"
#include "platform/regionalsettings.h"

#include <QString>

// How the history window puts a record of a change into words.

// The interface texts of the history.
namespace HistoryText {
enum
{
    Title = 140, // "Historik": the window, the menu item, the dialog's button
    Feature = 141, // the settings window's check box
    TimeTitle = 142,
    WorkstationTitle = 143,
    UserTitle = 144,
    ChangeTitle = 145,
    BeforeTitle = 146,
    AfterTitle = 147,
    Created = 148,
    Edited = 149,
    Moved = 150,
    Resized = 151,
    Deleted = 152,
    Restored = 153,
    Undone = 154,
    Redone = 155,
    Renamed = 156,
    Renumbered = 157,
    Unknown = 158, // a workstation or user the record does not know
    RestoreButton = 159,
    ResourceLabel = 160,
    AllResources = 161,
    RestoreChangedQuestion = 162,
    RestoreDeletedQuestion = 163,
    RestoreButtonInQuestion = 164,
    ResourceBackAlready = 165,
    Reading = 166,
    Count = 167,
    FirstCount = 168,
    Resource = 169, // "Ressource", before a resource's number
};
} // namespace HistoryText

// What the change was, as the number of its text: created, edited, moved, resized, deleted,
// restored, undone, redone, renamed (a resource) or renumbered (a resource, or an appointment
// whose resource was renumbered).
int changeKindText(const ChangeRecord &record);

// The row before (after) the change in words: an appointment as its date, times, resource and
// heading ("15-01-2024 08:00-09:00, 1: Eftersyn"), a resource as "Ressource 2: Anne Holm";
// empty where there is no such row.
QString versionText(
    const ChangeRecord &record, bool after, const RegionalSettings &regional, const TextLookup &texts);

// What bringing back the record's version does.
enum class RestoreKind
{
    None,
    Appointment, // the appointment as it was before the change (as made, for a creation)
    Resource, // the whole deletion of a resource undone
};

RestoreKind restoreKind(const ChangeRecord &record);
