/*
 * On PostgreSQL, adds a trigger to each watched table that fires once per statement and calls one
 * plpgsql function. The function sends pg_notify on ChangeNotices::channel, with the lowercased
 * table name as the payload. ensure collects the statements and passes them to SchemaStep::add
 * together with a check that counts both triggers by name in the current schema. watchStatements
 * gives the same function and trigger for another table.
 */
#include "changenotices.h"

#include "engine.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QStringList watchedTables { QStringLiteral("Schedules"), QStringLiteral("Res") };

QString triggerName(const QString &table)
{
    // e.g. "Schedules" gives "mirvo_schedules_changed".
    return QStringLiteral("mirvo_%1_changed").arg(table.toLower());
}

int presentTriggers(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                             "WHERE c.relnamespace = current_schema()::regnamespace AND t.tgname IN (?, ?)"));
    q.addBindValue(triggerName(watchedTables.at(0)));
    q.addBindValue(triggerName(watchedTables.at(1)));
    execOrThrow(q);
    return q.next() ? q.value(0).toInt() : 0;
}

QString functionStatement()
{
    // One notice per statement is enough: the listeners re-read what they show.
    return QStringLiteral("CREATE OR REPLACE FUNCTION mirvo_notify_change() RETURNS trigger LANGUAGE plpgsql "
                          "AS $$ BEGIN PERFORM pg_notify('%1', lower(TG_TABLE_NAME)); RETURN NULL; END $$")
        .arg(QLatin1String(ChangeNotices::channel));
}

QStringList triggerStatements(const QString &table)
{
    // Each trigger is dropped before it is created again, so running the statements a second time
    // leaves exactly one trigger.
    return { QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(triggerName(table), table),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 "
                       "FOR EACH STATEMENT EXECUTE FUNCTION mirvo_notify_change()")
            .arg(triggerName(table), table) };
}

} // namespace

QStringList ChangeNotices::watchStatements(const QString &table)
{
    return QStringList { functionStatement() } + triggerStatements(table);
}

void ChangeNotices::ensure(QSqlDatabase db)
{
    if (!isPostgres(db))
        return;
    QStringList statements {
        // DROP ... IF EXISTS would tell of every missing trigger on standard error.
        QStringLiteral("SET LOCAL client_min_messages = warning"),
        functionStatement(),
    };
    for (const QString &table : watchedTables)
        statements << triggerStatements(table);
    SchemaStep::add(db, QStringLiteral("The notices of changes to other workstations"), statements,
        [db] { return presentTriggers(db) == watchedTables.size(); });
}
