/*
 * Maps the program's settings to keys of the settings file, named by the SettingsKeys constants,
 * with a default for each read. Every IniFile read reopens the file, so readDisplayPreferences
 * opens it once per key. The writers compare with the stored value and write only changed keys,
 * since each IniFile write rewrites the whole file.
 */
#include "settingsfile.h"

#include "folders.h"

#include <QDir>
#include <QFileInfo>

using namespace SettingsKeys;

QString settingsFilePath(const QString &programFolder)
{
    return programFilePath(programFolder, fileName);
}

QString readDatabaseFolder(const IniFile &file)
{
    return file.readString(sectionDb, path, QString());
}

QString readServerConnection(const IniFile &file)
{
    return file.readString(sectionDb, server, QString());
}

QString readBackupFolder(const IniFile &file, const QString &databasePath)
{
    // A backups value of 0 turns backups off, signalled by an empty folder; a missing or
    // unparsable value counts as on.
    if (file.readInteger(sectionDb, backups, 1) == 0)
        return QString();
    const QString folder = file.readString(sectionDb, backupPath, QString());
    // Without a set folder, a database at data/plan.db backs up to data/Backup.
    return folder.isEmpty() ? QFileInfo(databasePath).dir().filePath(QStringLiteral("Backup")) : folder;
}

bool readMultiUser(const IniFile &file)
{
    return file.readBool(sectionDiverse, multiUser, false);
}

bool readAutoRefresh(const IniFile &file)
{
    // Any nonzero number, negative or hex included, counts as on.
    return file.readInteger(sectionDiverse, autoRefresh, 1) != 0;
}

void writeAutoRefresh(IniFile &file, bool on)
{
    if (readAutoRefresh(file) != on)
        file.writeInteger(sectionDiverse, autoRefresh, on ? 1 : 0);
}

ExtraFeatures readExtraFeatures(const IniFile &file)
{
    ExtraFeatures extras;
    extras.dragEdit = file.readInteger(sectionExtra, dragEdit, 0) != 0;
    extras.nowLine = file.readInteger(sectionExtra, nowLine, 0) != 0;
    extras.findList = file.readInteger(sectionExtra, findList, 0) != 0;
    extras.history = file.readInteger(sectionExtra, history, 0) != 0;
    extras.repeat = file.readInteger(sectionExtra, repeat, 0) != 0;
    extras.calendars = file.readInteger(sectionExtra, calendars, 0) != 0;
    extras.customers = file.readInteger(sectionExtra, customers, 0) != 0;
    extras.warnings = file.readInteger(sectionExtra, warnings, 0) != 0;
    return extras;
}

void writeExtraFeatures(IniFile &file, const ExtraFeatures &extras)
{
    const ExtraFeatures stored = readExtraFeatures(file);
    // Pairs each key with its stored and wanted value, so the loop writes only changed features,
    // one file rewrite for each.
    const struct
    {
        QLatin1StringView key;
        bool stored;
        bool wanted;
    } keys[] = { { dragEdit, stored.dragEdit, extras.dragEdit }, { nowLine, stored.nowLine, extras.nowLine },
        { findList, stored.findList, extras.findList }, { history, stored.history, extras.history },
        { repeat, stored.repeat, extras.repeat }, { calendars, stored.calendars, extras.calendars },
        { customers, stored.customers, extras.customers }, { warnings, stored.warnings, extras.warnings } };
    for (const auto &k : keys) {
        if (k.stored != k.wanted)
            file.writeInteger(sectionExtra, k.key, k.wanted ? 1 : 0);
    }
}

bool readUseOpeningHours(const IniFile &file)
{
    return file.readBool(sectionActiveTime, useActiveTime, false);
}

DisplayPreferences readDisplayPreferences(const IniFile &file)
{
    DisplayPreferences p;
    p.useOpeningHours = readUseOpeningHours(file);
    // Read as stored; a unit other than 5, 10, 15 or 30 makes rowsPerSlot return 0 in the time
    // layout.
    p.timeUnit = file.readInteger(sectionOptions, displayUnit, 30);
    // The start and stop keys are each read twice; only the stop default differs between the
    // provisional row and the slot.
    p.provisionalStartRow = file.readInteger(sectionActiveTime, start, 16);
    // 32, not 47: the time layout sets the real last row from stopSlot for every known time unit.
    p.provisionalStopRow = file.readInteger(sectionActiveTime, stop, 32);
    p.cellHeight = file.readInteger(sectionDiverse, cellHeight, 24);
    p.startSlot = file.readInteger(sectionActiveTime, start, 16);
    p.stopSlot = file.readInteger(sectionActiveTime, stop, 47);
    p.autoWidth = file.readBool(sectionDiverse, autoWidth, true);
    // With automatic width, cell width and zoom are not read and keep the struct's defaults.
    if (!p.autoWidth) {
        p.cellWidth = file.readInteger(sectionDiverse, cellWidth, 0);
        p.zoomWidth = file.readInteger(sectionDiverse, zoom, 0);
    }
    p.multiUser = readMultiUser(file);
    p.autoRefresh = readAutoRefresh(file);
    p.extras = readExtraFeatures(file);
    return p;
}
