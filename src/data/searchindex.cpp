#include "searchindex.h"

#include "catalogue.h"
#include "engine.h"
#include "platform/errors.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString startIndex = QStringLiteral("SchedulesStart");
const QString ftsTable = QStringLiteral("ScheduleSearch");
const QStringList ftsTriggers = { QStringLiteral("ScheduleSearchInsert"),
    QStringLiteral("ScheduleSearchDelete"), QStringLiteral("ScheduleSearchUpdate") };
const QStringList trigramIndexes
    = { QStringLiteral("SchedulesSubjectTrgm"), QStringLiteral("SchedulesNotesTrgm") };

// The FTS5 table with its three triggers and its content read from Schedules. An external-content
// table: the texts are stored once, in Schedules, and the triggers hand it the old values of a
// changed row so that exactly those index entries go.
QStringList sqliteSearchTable()
{
    const QString oldRow
        = QStringLiteral("INSERT INTO ScheduleSearch (ScheduleSearch, rowid, SUBJECT, NOTES) "
                         "VALUES ('delete', old.rowid, old.SUBJECT, old.NOTES);");
    const QString newRow = QStringLiteral(
        "INSERT INTO ScheduleSearch (rowid, SUBJECT, NOTES) VALUES (new.rowid, new.SUBJECT, new.NOTES);");
    QStringList statements;
    for (const QString &trigger : ftsTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS ScheduleSearch")
               << QStringLiteral("CREATE VIRTUAL TABLE ScheduleSearch USING fts5(SUBJECT, NOTES, "
                                 "content='Schedules', tokenize='trigram')")
               << QStringLiteral("CREATE TRIGGER ScheduleSearchInsert AFTER INSERT ON Schedules BEGIN %1 END")
                      .arg(newRow)
               << QStringLiteral("CREATE TRIGGER ScheduleSearchDelete AFTER DELETE ON Schedules BEGIN %1 END")
                      .arg(oldRow)
               << QStringLiteral(
                      "CREATE TRIGGER ScheduleSearchUpdate AFTER UPDATE ON Schedules BEGIN %1 %2 END")
                      .arg(oldRow, newRow)
               << QStringLiteral("INSERT INTO ScheduleSearch (ScheduleSearch) VALUES ('rebuild')");
    return statements;
}

bool hasSqliteSearchTable(QSqlDatabase db)
{
    if (!Catalogue::hasSqliteObject(db, QStringLiteral("table"), ftsTable))
        return false;
    for (const QString &trigger : ftsTriggers) {
        if (!Catalogue::hasSqliteObject(db, QStringLiteral("trigger"), trigger))
            return false;
    }
    return true;
}

} // namespace

bool hasSearchIndex(QSqlDatabase db)
{
    if (!isPostgres(db))
        return hasSqliteSearchTable(db);
    for (const QString &index : trigramIndexes) {
        if (!Catalogue::hasIndex(db, index))
            return false;
    }
    return true;
}

void ensureSearchIndex(QSqlDatabase db)
{
    SchemaStep::add(db, QStringLiteral("The index of appointments by start"),
        { QStringLiteral("CREATE INDEX %1 ON Schedules (STARTTIME, KEYFIELD)").arg(startIndex) },
        [db] { return Catalogue::hasIndex(db, startIndex); });
    const QString part = QStringLiteral("The index of the appointment search");
    if (!isPostgres(db)) {
        SchemaStep::add(db, part, sqliteSearchTable(), [db] { return hasSqliteSearchTable(db); });
        return;
    }
    if (hasSearchIndex(db))
        return;
    // A trusted extension: the owner of the database may add it without being a superuser.
    SchemaStep::add(db, part, { QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm") },
        [db] { return Catalogue::hasExtension(db, QStringLiteral("pg_trgm")); });
    const QStringList columns = { QStringLiteral("SUBJECT"), QStringLiteral("NOTES") };
    for (int i = 0; i < trigramIndexes.size(); ++i)
        SchemaStep::add(db, part,
            { QStringLiteral("CREATE INDEX %1 ON Schedules USING gin (%2 gin_trgm_ops)")
                    .arg(trigramIndexes[i], columns[i]) },
            [db, i] { return Catalogue::hasIndex(db, trigramIndexes[i]); });
}
