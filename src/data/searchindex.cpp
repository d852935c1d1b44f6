#include "searchindex.h"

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

bool catalogueHas(QSqlDatabase db, const QString &statement, const QString &name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw MirvoError(sqlErrorText(q));
    q.addBindValue(name);
    execOrThrow(q);
    return q.next();
}

bool hasSqliteObject(QSqlDatabase db, const QString &type, const QString &name)
{
    return catalogueHas(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = '%1' AND name = ?").arg(type), name);
}

bool hasPostgresIndex(QSqlDatabase db, const QString &name)
{
    return catalogueHas(db,
        QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
        name.toLower());
}

bool hasExtension(QSqlDatabase db, const QString &name)
{
    return catalogueHas(db, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = ?"), name);
}

bool hasIndex(QSqlDatabase db, const QString &name)
{
    return isPostgres(db) ? hasPostgresIndex(db, name) : hasSqliteObject(db, QStringLiteral("index"), name);
}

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
    if (!hasSqliteObject(db, QStringLiteral("table"), ftsTable))
        return false;
    for (const QString &trigger : ftsTriggers) {
        if (!hasSqliteObject(db, QStringLiteral("trigger"), trigger))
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
        if (!hasPostgresIndex(db, index))
            return false;
    }
    return true;
}

void ensureSearchIndex(QSqlDatabase db)
{
    SchemaStep::add(db, QStringLiteral("The index of appointments by start"),
        { QStringLiteral("CREATE INDEX %1 ON Schedules (STARTTIME, KEYFIELD)").arg(startIndex) },
        [db] { return hasIndex(db, startIndex); });
    const QString part = QStringLiteral("The index of the appointment search");
    if (!isPostgres(db)) {
        SchemaStep::add(db, part, sqliteSearchTable(), [db] { return hasSqliteSearchTable(db); });
        return;
    }
    if (hasSearchIndex(db))
        return;
    // A trusted extension: the owner of the database may add it without being a superuser.
    SchemaStep::add(db, part, { QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm") },
        [db] { return hasExtension(db, QStringLiteral("pg_trgm")); });
    const QStringList columns = { QStringLiteral("SUBJECT"), QStringLiteral("NOTES") };
    for (int i = 0; i < trigramIndexes.size(); ++i)
        SchemaStep::add(db, part,
            { QStringLiteral("CREATE INDEX %1 ON Schedules USING gin (%2 gin_trgm_ops)")
                    .arg(trigramIndexes[i], columns[i]) },
            [db, i] { return hasPostgresIndex(db, trigramIndexes[i]); });
}
