/*
 * Creates and upgrades the program's database on SQLite and PostgreSQL, choosing type names and
 * conditions per engine through isPostgres. createDatabase runs the table statements, then enters
 * the transaction's change context so every row it adds is recorded, then adds the System
 * resource, one opening-hours row, the default texts and optionally demo data, committing once at
 * the end. upgradeDatabase adds each missing part through SchemaStep, with a catalogue check as
 * its guard. The long-rows condition is built in one place, so the partial index and the reading
 * statements match word for word.
 */
#include "schema.h"

#include "appointmentstore.h"
#include "catalogue.h"
#include "changelog.h"
#include "changenotices.h"
#include "defaulttexts.h"
#include "engine.h"
#include "platform/errors.h"
#include "platform/guid.h"
#include "platform/wallclock.h"
#include "resourcestore.h"
#include "schemastep.h"
#include "searchindex.h"
#include "sqlerror.h"
#include "transaction.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString longRowsIndex = QStringLiteral("SchedulesLong");

QString longRowsIndexStatement(const QSqlDatabase &db)
{
    return QStringLiteral("CREATE INDEX %1 ON Schedules (MEK, ENDTIME) WHERE %2")
        .arg(longRowsIndex, longRowsCondition(db));
}

QStringList tableStatements(const QSqlDatabase &db)
{
    const bool pg = isPostgres(db);
    // DATETIME on SQLite and TIMESTAMP on PostgreSQL; ids are SERIAL or AUTOINCREMENT, so on both
    // engines a new table numbers its rows from 1.
    const QString dateTime = pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    const QString autoId
        = pg ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return {
        QStringLiteral(
            "CREATE TABLE Schedules (KEYFIELD VARCHAR(38) NOT NULL PRIMARY KEY, STARTTIME %1, ENDTIME %1, "
            "SUBJECT TEXT, NOTES TEXT, COLOR INTEGER, IMAGE TEXT, CAPTION TEXT, MEK INTEGER)")
            .arg(dateTime),
        // The grid reads one resource range and one date range at a time: the rows starting
        // in it, and the few longer than a day that began before it.
        QStringLiteral("CREATE INDEX SchedulesMekStart ON Schedules (MEK, STARTTIME)"),
        longRowsIndexStatement(db),
        // The appointment list pages through one resource range in key order.
        QStringLiteral("CREATE INDEX SchedulesMekKey ON Schedules (MEK, KEYFIELD)"),
        QStringLiteral("CREATE TABLE Res (id %1, MekKey INTEGER NOT NULL, Navn TEXT)").arg(autoId),
        // Settings and T_Sprog carry an id only to give their rows a lasting order: "the first
        // row" is the one with the lowest id.
        QStringLiteral(
            "CREATE TABLE Settings (id %1, MandagFra TEXT, MandagTil TEXT, TirsdagFra TEXT, TirsdagTil TEXT, "
            "OnsdagFra TEXT, OnsdagTil TEXT, TorsdagFra TEXT, TorsdagTil TEXT, FredagFra TEXT, "
            "FredagTil TEXT, LordagFra TEXT, LordagTil TEXT, SondagFra TEXT, SondagTil TEXT)")
            .arg(autoId),
        QStringLiteral(
            "CREATE TABLE T_Sprog (id %1, Sprog INTEGER NOT NULL, Nr INTEGER NOT NULL, Tekst TEXT)")
            .arg(autoId),
        QStringLiteral("CREATE INDEX T_SprogSprogNr ON T_Sprog (Sprog, Nr)"),
    };
}

// The next working day on or after `date`.
QDate workingDay(QDate date)
{
    // dayOfWeek runs from 1 (Monday) to 7, so 6 and 7 are stepped over: a Saturday gives the
    // following Monday.
    while (date.dayOfWeek() > 5)
        date = date.addDays(1);
    return date;
}

void insertDemoData(QSqlDatabase db, const QDate &today)
{
    ResourceStore resources(db);
    // Numbers 1 to 3 follow the System resource's 0, which createDatabase adds first; resource 0
    // in the table below books on System.
    resources.insertResourceAs(1, QStringLiteral("Anne Holm"));
    resources.insertResourceAs(2, QStringLiteral("Bo Jensen"));
    resources.insertResourceAs(3, QStringLiteral("Lift 1"));

    struct Demo
    {
        int dayOffset;
        int startHour, startMinute, endHour, endMinute;
        const char *heading;
        const char *notes;
        int colour;
        int resource;
    };
    // Colours are the picker's values (red in the low byte).
    // clang-format off
    const Demo demo[] = {
        { 0, 8, 0, 9, 0, "Morgenmøde", "Ugens plan\r\nFordeling af opgaver\r\n", 15780518, 0 },
        { 0, 9, 30, 11, 0, "Eftersyn VW Golf", "Kunde: Hansen\r\nTlf. 20 30 40 50\r\n", 65535, 1 },
        { 0, 10, 0, 10, 30, "Dækskifte", "4 vinterdæk\r\n", 12639424, 2 },
        { 0, 11, 0, 12, 30, "Bremser", "For og bag\r\n", 16776960, 3 },
        { 0, 13, 0, 14, 0, "Olieskift", "", 15793151, 1 },
        { 1, 8, 30, 10, 0, "Syn af Toyota", "Kunde: Larsen\r\n", 15780518, 2 },
        { 1, 10, 0, 11, 30, "Kobling", "Bestil dele\r\n", 255, 3 },
        { 1, 12, 0, 12, 30, "Frokostmøde", "", 12632256, 0 },
        { 1, 13, 0, 15, 0, "Service 30.000 km", "Kunde: Nielsen\r\n", 65280, 1 },
        { 2, 8, 0, 8, 30, "Levering", "Dæk fra lager\r\n", 10789024, 0 },
        { 2, 9, 0, 12, 0, "Motorreparation", "Audi A4\r\nKunde: Berg\r\n", 16711935, 3 },
        { 2, 9, 0, 10, 0, "Rudeskift", "", 15780518, 2 },
        { 2, 14, 0, 15, 30, "Aircondition", "Påfyldning\r\n", 16776960, 1 },
        { 3, 8, 0, 9, 30, "Eftersyn Ford", "Kunde: Madsen\r\n", 65535, 2 },
        { 3, 10, 0, 11, 0, "Udstødning", "", 8421504, 3 },
        { 3, 13, 0, 14, 30, "Dækskifte", "Sommerdæk på hotel\r\n", 12639424, 1 },
        { 4, 8, 0, 9, 0, "Ugemøde", "Status\r\n", 15780518, 0 },
        { 4, 9, 0, 10, 30, "Syn af Peugeot", "", 15793151, 1 },
        { 4, 11, 0, 13, 0, "Styretøj", "Kunde: Poulsen\r\n", 255, 2 },
        { 4, 13, 30, 15, 0, "Lakering", "Forskærm\r\n", 16711935, 3 },
        { 7, 8, 0, 9, 0, "Morgenmøde", "", 15780518, 0 },
    };
    // clang-format on
    AppointmentStore appointments(db);
    // dayOffset counts working days: with today a Monday, offset 4 is Friday, and offset 7 skips
    // the weekend to the Wednesday after.
    const QDate first = workingDay(today);
    for (const Demo &d : demo) {
        QDate date = first;
        for (int i = 0; i < d.dayOffset; ++i)
            date = workingDay(date.addDays(1));
        Appointment a;
        // A fresh key for each row, so the demo appointments never share a key.
        a.key = newGuid();
        a.start = wallClock(date, QTime(d.startHour, d.startMinute));
        a.end = wallClock(date, QTime(d.endHour, d.endMinute));
        a.heading = QString::fromUtf8(d.heading);
        a.notes = QString::fromUtf8(d.notes);
        a.colour = d.colour;
        a.resource = d.resource;
        appointments.insert(a);
    }
}

} // namespace

QString longRowsCondition(const QSqlDatabase &db)
{
    // julianday counts fractional days, so +1 is one day on both engines: 08:00 Monday to 09:00
    // Tuesday is about 1.04 days and counts as long.
    return isPostgres(db) ? QStringLiteral("ENDTIME > STARTTIME + INTERVAL '1 day'")
                          : QStringLiteral("julianday(ENDTIME) > julianday(STARTTIME) + 1");
}

QString firstRowOrder(QSqlDatabase db, const QString &table)
{
    // On SQLite every ordinary table has a rowid, so no catalogue lookup is needed.
    if (!isPostgres(db))
        return QStringLiteral("rowid");
    return Catalogue::hasColumn(db, table, QStringLiteral("id")) ? QStringLiteral("id")
                                                                 : QStringLiteral("ctid");
}

void upgradeDatabase(QSqlDatabase db)
{
    // Runs on both engines; when the index is already there, the check makes the step cost only
    // the catalogue lookup.
    SchemaStep::add(db, QStringLiteral("The index of rows longer than a day"), { longRowsIndexStatement(db) },
        [db] { return Catalogue::hasIndex(db, longRowsIndex); });
    ChangeLog::ensure(db);
    if (!isPostgres(db))
        return;
    ChangeNotices::ensure(db);
    for (const QString &table : { QStringLiteral("Settings"), QStringLiteral("T_Sprog") }) {
        // New rows get the next number; the rows there are numbered in their present order.
        SchemaStep::add(db, QStringLiteral("The id column of %1").arg(table),
            { QStringLiteral("ALTER TABLE %1 ADD COLUMN id SERIAL").arg(table) },
            [db, table] { return Catalogue::hasColumn(db, table, QStringLiteral("id")); });
    }
}

bool hasProgramTables(QSqlDatabase db)
{
    // Names are compared without regard to case, because PostgreSQL reports unquoted names in
    // lower case. Any one of the four counts, so a half-made database is not taken for an empty
    // one.
    const QStringList tables = db.tables();
    for (const QString &name : { QStringLiteral("Schedules"), QStringLiteral("Res"),
             QStringLiteral("Settings"), QStringLiteral("T_Sprog") }) {
        for (const QString &t : tables) {
            if (t.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void createDatabase(QSqlDatabase db, bool demo, const QDate &today)
{
    // All of the creation happens in this one transaction, which is committed only at the end.
    Transaction transaction(db);
    QSqlQuery q(db);
    for (const QString &statement : tableStatements(db) + ChangeLog::createStatements(db))
        execOrThrow(q, statement);
    // The record is there now: every row from here on is in it, so that replaying the record
    // from an empty database gives the rows stored.
    transaction.enterContext();
    // This is the first row into the empty Res, so with ids counting from 1 it gets id 1, the row
    // that renameSystemResource updates.
    ResourceStore(db).insertSystemResource();
    // Monday to Friday are open from 08:00 to 16:00; Saturday and Sunday hold 00:00 to 00:00.
    execOrThrow(q,
        QStringLiteral("INSERT INTO Settings (MandagFra, MandagTil, TirsdagFra, TirsdagTil, OnsdagFra, "
                       "OnsdagTil, TorsdagFra, TorsdagTil, FredagFra, FredagTil, LordagFra, LordagTil, "
                       "SondagFra, SondagTil) VALUES ('08:00', '16:00', '08:00', '16:00', '08:00', "
                       "'16:00', '08:00', '16:00', '08:00', '16:00', '00:00', '00:00', '00:00', "
                       "'00:00')"));
    QSqlQuery text(db);
    // Prepared once and rebound by position for each text, so each default text costs one
    // execution, not one parse.
    text.prepare(QStringLiteral("INSERT INTO T_Sprog (Sprog, Nr, Tekst) VALUES (?, ?, ?)"));
    for (const DefaultText &t : defaultTexts()) {
        text.bindValue(0, t.language);
        text.bindValue(1, t.number);
        text.bindValue(2, t.text);
        execOrThrow(text);
    }
    // The demo rows go into the same transaction, after System has taken number 0.
    if (demo)
        insertDemoData(db, today);
    transaction.commit();
}
