/*
 * Creates and detects the indexes behind the appointment search. Every database gets a (STARTTIME,
 * KEYFIELD) index on Schedules. For substring search, SQLite gets the FTS table searchTable, while
 * PostgreSQL gets the pg_trgm extension and then one GIN trigram index per column. Each piece goes
 * to SchemaStep::add with its statements and a lambda that reports whether it already exists.
 * hasSearchIndex reuses the same checks to answer for the substring index as a whole.
 */
#include "searchindex.h"

#include "catalogue.h"
#include "engine.h"
#include "ftstable.h"
#include "platform/errors.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString startIndex = QStringLiteral("SchedulesStart");
// SQLite's index over the heading and the text.
const FtsTable searchTable { QStringLiteral("ScheduleSearch"), QStringLiteral("Schedules"),
    QStringLiteral("rowid"), { QStringLiteral("SUBJECT"), QStringLiteral("NOTES") } };
// Kept in the same order as the columns list in ensureSearchIndex: entry i indexes columns[i].
const QStringList trigramIndexes
    = { QStringLiteral("SchedulesSubjectTrgm"), QStringLiteral("SchedulesNotesTrgm") };

} // namespace

bool hasSearchIndex(QSqlDatabase db)
{
    // The start index plays no part in the answer; on SQLite only the FTS table counts.
    if (!isPostgres(db))
        return searchTable.isPresent(db);
    // A single missing trigram index is enough to report false.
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
        SchemaStep::add(db, part, searchTable.createStatements(), [db] { return searchTable.isPresent(db); });
        return;
    }
    // With both trigram indexes present, the extension step is never reached.
    if (hasSearchIndex(db))
        return;
    // A trusted extension: the owner of the database may add it without being a superuser.
    SchemaStep::add(db, part, { QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm") },
        [db] { return Catalogue::hasExtension(db, QStringLiteral("pg_trgm")); });
    const QStringList columns = { QStringLiteral("SUBJECT"), QStringLiteral("NOTES") };
    // i pairs trigramIndexes[i] with columns[i], and each check lambda captures its own i by
    // value.
    for (int i = 0; i < trigramIndexes.size(); ++i)
        SchemaStep::add(db, part,
            { QStringLiteral("CREATE INDEX %1 ON Schedules USING gin (%2 gin_trgm_ops)")
                    .arg(trigramIndexes[i], columns[i]) },
            [db, i] { return Catalogue::hasIndex(db, trigramIndexes[i]); });
}
