#pragma once

// The interface texts of calendar files and publishing, by number.
namespace CalendarText {
enum : int
{
    ExportMenu = 500,
    ImportMenu = 501,
    ExtraBox = 502,
    ServerButton = 503,
    LastSent = 504, // "Sidst sendt %1"
    NotSentYet = 505,
    ImportCaption = 506,
    Added = 507,
    Changed = 508,
    Unchanged = 509,
    KeptEdited = 510,
    KeptDeleted = 511,
    Cancelled = 512,
    StatusColumn = 513,
    StartColumn = 514,
    EndColumn = 515,
    HeadingColumn = 516,
    Summary = 517, // "%1 nye, %2 ændrede, %3 uændrede"
    ImportButton = 518,
    FileRefused = 519, // "Filen kan ikke importeres: %1"
    ServerCaption = 520,
    ServerAddress = 521,
    ServerUser = 522,
    ServerPassword = 523,
    Resource = 524,
    Exported = 525, // "%1 aftaler er gemt i %2"
    PasswordNotStored = 526,
    FileFilter = 527,
    PasswordNotRead = 528,
};
} // namespace CalendarText
