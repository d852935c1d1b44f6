#pragma once

#include "inifile.h"

#include <QLatin1StringView>
#include <QString>

// The sections and keys of Mirvo.ini, in one place. Names match without regard to case; these
// are the spellings the program writes.
namespace SettingsKeys {
inline constexpr QLatin1StringView fileName { "Mirvo.ini" };

inline constexpr QLatin1StringView sectionDb { "DB" };
inline constexpr QLatin1StringView sectionActiveTime { "ActiveTime" };
inline constexpr QLatin1StringView sectionOptions { "Options" };
inline constexpr QLatin1StringView sectionDiverse { "Diverse" };
inline constexpr QLatin1StringView sectionExtra { "Extra" };

inline constexpr QLatin1StringView path { "Path" }; // DB: folder of the database file
inline constexpr QLatin1StringView server { "Server" }; // DB: PostgreSQL connection string
inline constexpr QLatin1StringView backups { "Backups" }; // DB: daily copies of the file; 0 turns them off
inline constexpr QLatin1StringView backupPath { "BackupPath" }; // DB: folder of the daily copies
// ActiveTime: opening hours from the table
inline constexpr QLatin1StringView useActiveTime { "UseActiveTime" };
inline constexpr QLatin1StringView start { "Start" }; // ActiveTime: first shown half-hour slot
inline constexpr QLatin1StringView stop { "Stop" }; // ActiveTime: last shown half-hour slot
inline constexpr QLatin1StringView displayUnit { "DisplayUnit" }; // Options: minutes per grid row
inline constexpr QLatin1StringView cellHeight { "CellHight" }; // Diverse: row height
inline constexpr QLatin1StringView autoWidth { "AutoBrede" }; // Diverse: automatic column width
inline constexpr QLatin1StringView cellWidth { "CellBrede" }; // Diverse: fixed column width
inline constexpr QLatin1StringView zoom { "Zoom" }; // Diverse: zoomed column width
inline constexpr QLatin1StringView multiUser { "MultiUser" }; // Diverse: shared use
// Diverse: in shared use, show other workstations' changes by themselves; 0 turns it off
inline constexpr QLatin1StringView autoRefresh { "AutoRefresh" };
// Extra: features beyond the planner's plain behaviour, each off unless set to a number but 0
inline constexpr QLatin1StringView dragEdit { "DragEdit" }; // move and resize blocks, Delete
inline constexpr QLatin1StringView nowLine { "NowLine" }; // the current time and a way back to today
inline constexpr QLatin1StringView findList { "FindList" }; // search in the appointment list
inline constexpr QLatin1StringView history { "History" }; // the window of every change, and restoring
inline constexpr QLatin1StringView repeat { "Repeat" }; // repeating bookings
// calendar files in and out, and publishing to a CalDAV server
inline constexpr QLatin1StringView calendars { "Calendars" };
// customers, kinds of booking and statuses
inline constexpr QLatin1StringView customers { "Customers" };
inline constexpr QLatin1StringView warnings { "Warnings" }; // questions before a doubtful save
} // namespace SettingsKeys

// Mirvo.ini in the program folder.
QString settingsFilePath(const QString &programFolder);

// The database folder as start-up reads it: empty when not set.
QString readDatabaseFolder(const IniFile &file);

// DB/Server: a PostgreSQL connection string (libpq key=value or postgresql:// URI); empty when
// not set, and then the database is the SQLite file. Passwords belong in libpq's password file
// or PGPASSWORD, not here, although libpq accepts one in the string.
QString readServerConnection(const IniFile &file);

// DB/Backups and DB/BackupPath: the folder of the daily copies of the database file at
// `databasePath`, by default `Backup` beside it; empty when Backups is 0.
QString readBackupFolder(const IniFile &file, const QString &databasePath);

// Diverse/MultiUser: shared use, off unless set.
bool readMultiUser(const IniFile &file);

// Diverse/AutoRefresh as stored: any number but 0 (and a missing key) is on.
bool readAutoRefresh(const IniFile &file);
// Writes the key only when the value differs from the file's, so a file that never had it stays
// as it was while it is on.
void writeAutoRefresh(IniFile &file, bool on);

// Other workstations' changes show by themselves only in shared use, unless turned off.
inline bool liveUpdatesOn(bool multiUser, bool autoRefresh)
{
    return multiUser && autoRefresh;
}

// The opt-in features of the section Extra. A copy that does not know a key ignores it.
struct ExtraFeatures
{
    bool dragEdit = false;
    bool nowLine = false;
    bool findList = false;
    bool history = false;
    bool repeat = false;
    bool calendars = false;
    bool customers = false;
    bool warnings = false;

    bool operator==(const ExtraFeatures &) const = default;
};

// Extra as stored: a missing key or 0 is off, any other number on.
ExtraFeatures readExtraFeatures(const IniFile &file);
// Writes only the keys whose value differs from the file's, so a file that never had them
// stays as it was while they are off.
void writeExtraFeatures(IniFile &file, const ExtraFeatures &extras);

// ActiveTime/UseActiveTime as the main window and the opening-hours window read it: default false.
bool readUseOpeningHours(const IniFile &file);

// The display preferences the program runs with: read as a whole at the main window's first
// showing, with the defaults it uses there, and replaced as a whole after the settings and
// opening-hours windows.
struct DisplayPreferences
{
    bool useOpeningHours = false; // ActiveTime/UseActiveTime: opening hours from the table
    int timeUnit = 30; // Options/DisplayUnit: minutes per grid row
    int provisionalStartRow = 16; // ActiveTime/Start: the grid's first row until the time layout runs
    int provisionalStopRow = 32; // ActiveTime/Stop: likewise the last row
    int cellHeight = 24; // Diverse/CellHight: row height
    bool autoWidth = true; // Diverse/AutoBrede: automatic column width
    int cellWidth = 0; // Diverse/CellBrede: fixed column width; 0 (not read) with autoWidth
    int zoomWidth = 0; // Diverse/Zoom: zoomed column width; 0 (not read) with autoWidth
    bool multiUser = false; // Diverse/MultiUser: shared use
    bool autoRefresh = true; // Diverse/AutoRefresh: re-read others' changes in shared use
    int startSlot = 16; // ActiveTime/Start: first shown half-hour slot
    int stopSlot = 47; // ActiveTime/Stop: last shown half-hour slot
    ExtraFeatures extras; // Extra: the opt-in features

    bool operator==(const DisplayPreferences &) const = default;
};

DisplayPreferences readDisplayPreferences(const IniFile &file);
