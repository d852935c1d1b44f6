/*
 * Generates the SQL that drops and recreates an FTS5 trigram index over a content table together
 * with its three triggers, and checks the catalogue for all four objects. The triggers keep the
 * index in step with the content table's inserts, deletes and updates. The final 'rebuild' command
 * fills the index from the rows already there.
 */
#include "ftstable.h"

#include "catalogue.h"

namespace {

const QString rowid = QStringLiteral("rowid");

// `prefix` ("old" or "new") before each column: "old.NAME, old.PHONE".
QStringList prefixed(const QString &prefix, const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns)
        values << prefix + QLatin1Char('.') + column;
    return values;
}

QStringList triggerNames(const QString &table)
{
    return { table + QStringLiteral("Insert"), table + QStringLiteral("Delete"),
        table + QStringLiteral("Update") };
}

} // namespace

QStringList FtsTable::createStatements() const
{
    const QString list = columns.join(QStringLiteral(", "));
    // FTS5's delete command: the hidden column named after the table gets 'delete' along with the
    // rowid and the old values. For name S, key KEY and columns NAME, PHONE this gives "INSERT
    // INTO S (S, rowid, NAME, PHONE) VALUES ('delete', old.KEY, old.NAME, old.PHONE);", since arg
    // fills every %1 with the name.
    const QString oldRow = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.%3, %4);")
                               .arg(name, list, contentKey,
                                   prefixed(QStringLiteral("old"), columns).join(QStringLiteral(", ")));
    const QString newRow = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.%3, %4);")
                               .arg(name, list, contentKey,
                                   prefixed(QStringLiteral("new"), columns).join(QStringLiteral(", ")));
    // FTS5 takes rowid as the content key by default, so content_rowid is written only for another
    // key.
    const QString contentRowid
        = contentKey == rowid ? QString() : QStringLiteral("content_rowid='%1', ").arg(contentKey);
    const QStringList names = triggerNames(name);
    QStringList statements;
    for (const QString &trigger : names)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements
        << QStringLiteral("DROP TABLE IF EXISTS %1").arg(name)
        << QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', %4tokenize='trigram')")
               .arg(name, list, content, contentRowid)
        << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END").arg(names[0], content, newRow)
        << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END").arg(names[1], content, oldRow)
        << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN %3 %4 END")
               .arg(names[2], content, oldRow, newRow)
        << QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(name);
    return statements;
}

bool FtsTable::isPresent(QSqlDatabase db) const
{
    // The table alone is not enough: without its triggers the index would no longer follow changes
    // to the content.
    if (!Catalogue::hasSqliteObject(db, QStringLiteral("table"), name))
        return false;
    for (const QString &trigger : triggerNames(name)) {
        if (!Catalogue::hasSqliteObject(db, QStringLiteral("trigger"), trigger))
            return false;
    }
    return true;
}
