#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// An SQLite FTS5 trigram table over some text columns of a table: an external-content table, so
// the texts are stored once, in the table itself, and three triggers hand it the old values of a
// changed row so that exactly those index entries go. The triggers are named after the search
// table: <name>Insert, <name>Delete and <name>Update.
struct FtsTable
{
    QString name;
    // The table whose rows are searched, and its integer key ("rowid" for the table's own).
    QString content;
    QString contentKey;
    QStringList columns;

    // The statements that make it anew, whatever of it is there, and fill it from the table.
    QStringList createStatements() const;

    // Whether the table and its three triggers are there. Throws MirvoError when the catalogue
    // cannot be read.
    bool isPresent(QSqlDatabase db) const;
};
