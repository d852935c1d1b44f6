/*
 * Judges a file as a backup in stages, returning a refusal with its reason at the first failure:
 * the file exists and is not empty, carries the SQLite header, opens read-only, passes
 * integrity_check and holds every required table. Only a file that passes them all has its Res and
 * Schedules rows counted. Every return after the open closes the connection.
 */
#include "backupcheck.h"

#include "sqlitefilecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace {

// The first column of the statement's rows as texts, or the error that stopped it.
struct Rows
{
    QStringList texts;
    QString error;
};

Rows select(sqlite3 *db, const char *sql)
{
    Rows rows;
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows.texts.append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    }
    // A failed prepare keeps its error code, and a step ending in anything but SQLITE_DONE means
    // the rows stopped early; both record sqlite3_errmsg, and rows read before that stay.
    if (rc != SQLITE_DONE)
        rows.error = QString::fromUtf8(sqlite3_errmsg(db));
    // After a failed prepare the statement is null, which sqlite3_finalize accepts as a no-op.
    sqlite3_finalize(statement);
    return rows;
}

BackupFindings refused(const QString &reason)
{
    BackupFindings found;
    found.reason = reason;
    return found;
}

} // namespace

BackupFindings checkSqliteBackup(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return refused(QStringLiteral("there is no file %1").arg(path));
    if (info.size() == 0)
        return refused(QStringLiteral("the file is empty"));
    if (!SqliteFileCopy::hasSqliteHeader(path))
        return refused(QStringLiteral("the file is not an SQLite database"));

    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // SQLite can hand back a handle even when opening fails, so its message is read first and the
    // handle is then closed.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return refused(QStringLiteral("the file cannot be read: %1").arg(reason));
    }
    const auto close = [db] { sqlite3_close_v2(db); };

    const Rows integrity = select(db, "PRAGMA integrity_check");
    // A healthy database answers with exactly one row reading ok; otherwise its rows list the
    // problems, and the first is given as the reason.
    if (!integrity.error.isEmpty() || integrity.texts != QStringList { QStringLiteral("ok") }) {
        close();
        return refused(QStringLiteral("the file fails the integrity check: %1")
                           .arg(integrity.error.isEmpty() ? integrity.texts.value(0) : integrity.error));
    }
    // Names are lowered on both sides because SQLite matches table names without regard to case.
    const Rows tables = select(db, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'");
    for (const char *table : { "Schedules", "Res", "Settings", "T_Sprog" }) {
        if (!tables.texts.contains(QString::fromLatin1(table).toLower())) {
            close();
            return refused(QStringLiteral("the file is an SQLite database without the planner's table %1")
                               .arg(QLatin1String(table)));
        }
    }
    BackupFindings found;
    found.sound = true;
    // A count that cannot be read gives an empty list, and value(0).toInt() then yields 0.
    found.resources = select(db, "SELECT count(*) FROM Res").texts.value(0).toInt();
    found.appointments = select(db, "SELECT count(*) FROM Schedules").texts.value(0).toInt();
    close();
    return found;
}
