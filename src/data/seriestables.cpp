#include "seriestables.h"

#include "engine.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

QStringList tableStatements(const QSqlDatabase &db)
{
    const QString dateTime = isPostgres(db) ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    return {
        QStringLiteral("CREATE TABLE ScheduleSeries (SERIESKEY VARCHAR(38) NOT NULL PRIMARY KEY, "
                       "RRULE TEXT NOT NULL, DTSTART %1 NOT NULL, LENGTH INTEGER NOT NULL, MEK INTEGER, "
                       "SUBJECT TEXT, NOTES TEXT, COLOR INTEGER, NEXTDUE %1)")
            .arg(dateTime),
        // The daily extension asks for the series whose next occurrence is due.
        QStringLiteral("CREATE INDEX ScheduleSeriesDue ON ScheduleSeries (NEXTDUE)"),
        QStringLiteral("CREATE TABLE ScheduleOccurrences (SERIESKEY VARCHAR(38) NOT NULL, "
                       "RECURRENCEID %1 NOT NULL, KEYFIELD VARCHAR(38), STATE INTEGER NOT NULL, "
                       "PRIMARY KEY (SERIESKEY, RECURRENCEID))")
            .arg(dateTime),
        // From an appointment row to its series.
        QStringLiteral("CREATE INDEX ScheduleOccurrencesKey ON ScheduleOccurrences (KEYFIELD)"),
        QStringLiteral("CREATE TABLE ScheduleSeriesDay (EXTENDED VARCHAR(10) NOT NULL)"),
        QStringLiteral("INSERT INTO ScheduleSeriesDay (EXTENDED) VALUES ('')"),
    };
}

} // namespace

bool hasSeriesTables(QSqlDatabase db)
{
    const QStringList tables = db.tables();
    for (const QString &name : { QStringLiteral("ScheduleSeries"), QStringLiteral("ScheduleOccurrences"),
             QStringLiteral("ScheduleSeriesDay") }) {
        if (!tables.contains(name, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

void ensureSeriesTables(QSqlDatabase db)
{
    // The day's backup reading the file, or another copy's write, holds the database for a
    // moment: the tables wait for it as every statement does, rather than being left out until
    // the next start. Another copy making them at the same moment makes these fail; its tables
    // are there then.
    SchemaStep::add(db, QStringLiteral("The tables of repeating bookings"), tableStatements(db),
        [db] { return hasSeriesTables(db); });
}

bool hasSeriesDetails(QSqlDatabase db)
{
    // Asked of the catalogue: a statement naming a missing column would end a PostgreSQL
    // transaction.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    prepareStatement(q,
        isPostgres(db)
            ? QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                             "current_schema() AND table_name = 'scheduleseries' AND "
                             "column_name = 'status'")
            : QStringLiteral("SELECT 1 FROM pragma_table_info('ScheduleSeries') WHERE name = 'STATUS'"));
    execOrThrow(q);
    return q.next();
}

void ensureSeriesDetails(QSqlDatabase db)
{
    // STATUS last: its presence tells that the step is done.
    SchemaStep::add(db, QStringLiteral("The customers of repeating bookings"),
        { QStringLiteral("ALTER TABLE ScheduleSeries ADD COLUMN CUSTOMER INTEGER"),
            QStringLiteral("ALTER TABLE ScheduleSeries ADD COLUMN SERVICE INTEGER"),
            QStringLiteral("ALTER TABLE ScheduleSeries ADD COLUMN STATUS INTEGER") },
        [db] { return hasSeriesDetails(db); });
}
