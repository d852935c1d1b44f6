#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What a database holds already, asked of its own catalogue (sqlite_master, pg_catalog and
// information_schema in the connection's schema). Each throws MirvoError when the query fails.
namespace Catalogue {

// A row answers `statement` with `values` bound in order.
bool has(QSqlDatabase db, const QString &statement, const QStringList &values);
// The number in the first column of the first row that answers `statement` (a COUNT), 0 for no row.
int count(QSqlDatabase db, const QString &statement, const QStringList &values);
// An index of this name, on either engine (PostgreSQL keeps unquoted names in lower case).
bool hasIndex(QSqlDatabase db, const QString &name);
// SQLite only: an object of `type` ("table", "trigger", "index") of this name.
bool hasSqliteObject(QSqlDatabase db, const QString &type, const QString &name);
// PostgreSQL only.
bool hasColumn(QSqlDatabase db, const QString &table, const QString &column);
bool hasExtension(QSqlDatabase db, const QString &name);

} // namespace Catalogue
