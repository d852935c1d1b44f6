#include "changelog.h"

#include "catalogue.h"
#include "engine.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>

namespace {

struct LoggedTable
{
    QString name;
    QStringList columns;
    QStringList dateTimeColumns;
    QString keyColumn;
};

const LoggedTable schedules { QStringLiteral("Schedules"),
    { QStringLiteral("KEYFIELD"), QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"),
        QStringLiteral("SUBJECT"), QStringLiteral("NOTES"), QStringLiteral("COLOR"), QStringLiteral("IMAGE"),
        QStringLiteral("CAPTION"), QStringLiteral("MEK") },
    { QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME") }, QStringLiteral("KEYFIELD") };
const LoggedTable res { QStringLiteral("Res"),
    { QStringLiteral("id"), QStringLiteral("MekKey"), QStringLiteral("Navn") }, {}, QStringLiteral("id") };

const QString resourceChangeIndex = QStringLiteral("ChangeLogResourceChange");

const QStringList sqliteTriggerNames
    = { QStringLiteral("ChangeLogSchedulesInsert"), QStringLiteral("ChangeLogSchedulesUpdate"),
          QStringLiteral("ChangeLogSchedulesDelete"), QStringLiteral("ChangeLogResInsert"),
          QStringLiteral("ChangeLogResUpdate"), QStringLiteral("ChangeLogResDelete") };

QString postgresTrigger(const LoggedTable &table)
{
    return QStringLiteral("mirvo_%1_log").arg(table.name.toLower());
}

// The row `prefix` (old, new, or none for the table's own rows) as a JSON object text.
QString rowJson(bool pg, const LoggedTable &table, const QString &prefix)
{
    QStringList pairs;
    for (const QString &column : table.columns) {
        QString value = prefix.isEmpty() ? column : prefix + QLatin1Char('.') + column;
        if (pg && table.dateTimeColumns.contains(column))
            value = QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(value);
        pairs << QStringLiteral("'%1', %2").arg(column, value);
    }
    const QString list = pairs.join(QStringLiteral(", "));
    return pg ? QStringLiteral("json_build_object(%1)::text").arg(list)
              : QStringLiteral("json_object(%1)").arg(list);
}

QString sqliteKey(const LoggedTable &table, const QString &prefix)
{
    return QStringLiteral("CAST(%1.%2 AS TEXT)").arg(prefix, table.keyColumn);
}

// One SQLite trigger. The context row is there only inside the program's own transactions;
// anyone else's write finds none and records NULL.
QString sqliteTrigger(const LoggedTable &table, const QString &operation)
{
    const bool insert = operation == QLatin1String("insert");
    const bool remove = operation == QLatin1String("delete");
    QString when;
    if (operation == QLatin1String("update")) {
        QStringList differs;
        for (const QString &column : table.columns)
            differs << QStringLiteral("old.%1 IS NOT new.%1").arg(column);
        when = QStringLiteral(" WHEN ") + differs.join(QStringLiteral(" OR "));
    }
    const QString name
        = QStringLiteral("ChangeLog%1%2").arg(table.name, operation.at(0).toUpper() + operation.mid(1));
    return QStringLiteral(
        "CREATE TRIGGER %1 AFTER %2 ON %3%4 BEGIN "
        "INSERT INTO ChangeLog (TimeLocal, TimeUtc, Workstation, UserName, ChangeId, TableName, Operation, "
        "Command, RowKey, RowBefore, RowAfter) "
        "SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), strftime('%Y-%m-%d %H:%M:%f', 'now'), "
        "c.Workstation, c.UserName, c.ChangeId, '%3', '%5', c.Command, %6, %7, %8 "
        "FROM (SELECT 1) LEFT JOIN (SELECT * FROM ChangeContext LIMIT 1) c ON 1; END")
        .arg(name, operation.toUpper(), table.name, when, operation,
            sqliteKey(table, remove ? QStringLiteral("old") : QStringLiteral("new")),
            insert ? QStringLiteral("NULL") : rowJson(false, table, QStringLiteral("old")),
            remove ? QStringLiteral("NULL") : rowJson(false, table, QStringLiteral("new")));
}

QStringList sqliteStatements()
{
    QStringList statements {
        QStringLiteral("CREATE TABLE IF NOT EXISTS ChangeContext (Workstation TEXT, UserName TEXT, "
                       "ChangeId TEXT, Command TEXT)"),
    };
    for (const QString &trigger : sqliteTriggerNames)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    for (const LoggedTable *table : { &schedules, &res }) {
        for (const QString &operation :
            { QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete") })
            statements << sqliteTrigger(*table, operation);
    }
    return statements;
}

// The trigger function of one table: it hands the row before and after to mirvo_log_write.
QString postgresFunction(const LoggedTable &table)
{
    const QString oldKey = QStringLiteral("OLD.%1::text").arg(table.keyColumn);
    const QString newKey = QStringLiteral("NEW.%1::text").arg(table.keyColumn);
    const QString oldRow = rowJson(true, table, QStringLiteral("OLD"));
    const QString newRow = rowJson(true, table, QStringLiteral("NEW"));
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION mirvo_log_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF TG_OP = 'INSERT' THEN PERFORM mirvo_log_write('%2', 'insert', %3, NULL, %4); "
        "ELSIF TG_OP = 'DELETE' THEN PERFORM mirvo_log_write('%2', 'delete', %5, %6, NULL); "
        "ELSIF OLD IS DISTINCT FROM NEW THEN PERFORM mirvo_log_write('%2', 'update', %3, %6, %4); "
        "END IF; RETURN NULL; END $$")
        .arg(table.name.toLower(), table.name, newKey, newRow, oldKey, oldRow);
}

QStringList postgresStatements()
{
    QStringList statements {
        // Written with the rights of whoever made the record, so that a login allowed to change
        // the appointments but not the record still has its changes recorded.
        // PL/pgSQL keeps the insert's plan for the session; a SQL function with a SET clause is
        // planned again at every row.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION mirvo_log_write(tbl text, op text, row_key text, before_row text, "
            "after_row text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS "
            "$$ "
            "BEGIN INSERT INTO ChangeLog (TimeLocal, TimeUtc, Workstation, UserName, ChangeId, TableName, "
            "Operation, Command, RowKey, RowBefore, RowAfter) VALUES ("
            "COALESCE((now() AT TIME ZONE 'UTC') + make_interval(secs => "
            "NULLIF(current_setting('mirvo.utcoffset', true), '')::int), localtimestamp), "
            "now() AT TIME ZONE 'UTC', NULLIF(current_setting('mirvo.workstation', true), ''), "
            "NULLIF(current_setting('mirvo.user', true), ''), NULLIF(current_setting('mirvo.change', true), "
            "''), tbl, op, NULLIF(current_setting('mirvo.command', true), ''), row_key, before_row, "
            "after_row); END $$"),
    };
    for (const LoggedTable *table : { &schedules, &res }) {
        statements
            << postgresFunction(*table)
            << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(postgresTrigger(*table), table->name)
            << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW "
                              "EXECUTE FUNCTION mirvo_log_%3()")
                   .arg(postgresTrigger(*table), table->name, table->name.toLower());
    }
    return statements;
}

} // namespace

namespace ChangeLog {

QStringList createStatements(const QSqlDatabase &db)
{
    const bool pg = isPostgres(db);
    const QString id
        = pg ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString time = pg ? QStringLiteral("TIMESTAMP(3)") : QStringLiteral("DATETIME");
    QStringList statements;
    // ... IF EXISTS and ... IF NOT EXISTS would tell of every missing or present part on
    // standard error.
    if (pg)
        statements << QStringLiteral("SET LOCAL client_min_messages = warning");
    statements << QStringList {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ChangeLog (id %1, TimeLocal %2, TimeUtc %2, Workstation TEXT, "
            "UserName TEXT, ChangeId TEXT, TableName TEXT NOT NULL, Operation TEXT NOT NULL, "
            "Command TEXT, RowKey TEXT, RowBefore TEXT, RowAfter TEXT)")
            .arg(id, time),
        // Newest first, and a date range, through one index.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ChangeLogTime ON ChangeLog (TimeUtc, id)"),
        // One appointment's history.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ChangeLogRow ON ChangeLog (RowKey)"),
        // The rows of one change of the resources, which undoing a resource's deletion reads. The
        // saves of appointments, nearly every record, cost no entry here.
        QStringLiteral("DROP INDEX IF EXISTS ChangeLogChange"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON ChangeLog (ChangeId) WHERE %2")
            .arg(resourceChangeIndex, QString(resourceChangeCondition)),
    };
    return statements + (pg ? postgresStatements() : sqliteStatements());
}

bool isPresent(QSqlDatabase db)
{
    if (isPostgres(db)) {
        const int tables = Catalogue::count(db,
            QStringLiteral(
                "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                "AND table_name = 'changelog'"),
            {});
        const int triggers = Catalogue::count(db,
            QStringLiteral("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                           "WHERE c.relnamespace = current_schema()::regnamespace AND t.tgname IN (?, ?)"),
            { postgresTrigger(schedules), postgresTrigger(res) });
        // A record made by an earlier version lacks the index, and its function is planned at
        // every row: both come anew.
        const int current = Catalogue::count(db,
            QStringLiteral(
                "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                "indexname = ? AND EXISTS (SELECT 1 FROM pg_proc p JOIN pg_language l ON "
                "l.oid = p.prolang WHERE p.proname = 'mirvo_log_write' AND l.lanname = 'plpgsql')"),
            { resourceChangeIndex.toLower() });
        return tables == 1 && triggers == 2 && current == 1;
    }
    QStringList names = sqliteTriggerNames;
    names << QStringLiteral("ChangeLog") << QStringLiteral("ChangeContext") << resourceChangeIndex;
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return Catalogue::count(db,
               QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'trigger', "
                              "'index') AND name IN (%1)")
                   .arg(marks.join(QStringLiteral(", "))),
               names)
        == names.size();
}

void ensure(QSqlDatabase db)
{
    // The day's backup reading the file, or another copy's write, holds the database for a
    // moment: the record waits for it, since changes made without it would be lost to it.
    SchemaStep::add(
        db, QStringLiteral("The record of changes"), createStatements(db), [db] { return isPresent(db); });
}

int pruneBefore(QSqlDatabase db, const QDate &date)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM ChangeLog WHERE TimeLocal < ?"));
    q.addBindValue(date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00.000"));
    execOrThrow(q);
    return q.numRowsAffected();
}

QString rowAsRecorded(const QSqlDatabase &db, const QString &table)
{
    return rowJson(isPostgres(db), table == res.name ? res : schedules, QString());
}

} // namespace ChangeLog
