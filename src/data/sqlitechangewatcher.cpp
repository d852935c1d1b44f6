#include "sqlitechangewatcher.h"

#include "connection.h"
#include "connectiontexts.h"
#include "platform/errors.h"
#include "sqlerror.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QVariant>

namespace {

constexpr char sqliteBusy[] = "5";
constexpr char sqliteLocked[] = "6";

void prepareOrThrow(QSqlQuery &query, const QString &statement)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw MirvoError(sqlErrorText(query));
}

// Runs a one-value statement and closes it at once: a statement left open would hold the
// file's read lock against other copies' writes.
std::optional<qint64> singleValue(QSqlQuery &query)
{
    if (!query.exec())
        return std::nullopt;
    const std::optional<qint64> value
        = query.next() ? std::optional<qint64>(query.value(0).toLongLong()) : std::nullopt;
    query.finish();
    return value;
}

} // namespace

SqliteChangeWatcher::SqliteChangeWatcher(QSqlDatabase db)
    : m_db(db)
    , m_connection(Connection::owning(db.driver()))
    , m_timeout(db)
    , m_noWait(db)
    , m_version(db)
    , m_restore(db)
{
    prepare();
}

void SqliteChangeWatcher::prepare()
{
    // Statements prepared on a connection opened since were closed with it.
    m_timeout = QSqlQuery(m_db);
    m_noWait = QSqlQuery(m_db);
    m_version = QSqlQuery(m_db);
    m_restore = QSqlQuery(m_db);
    // m_restore was just replaced by an unprepared query, so clearing m_restoreTo makes
    // readVersion prepare it again on this connection.
    m_restoreTo.reset();
    prepareOrThrow(m_timeout, QStringLiteral("PRAGMA busy_timeout"));
    prepareOrThrow(m_noWait, QStringLiteral("PRAGMA busy_timeout = 0"));
    prepareOrThrow(m_version, QStringLiteral("PRAGMA data_version"));
    // This is the baseline for later looks. If the file is locked now, the baseline is 0, so the
    // first version read later counts as a change.
    m_last = readVersion().value_or(0);
    if (m_connection)
        m_generation = m_connection->generation();
}

std::optional<qint64> SqliteChangeWatcher::readVersion()
{
    const std::optional<qint64> timeout = singleValue(m_timeout);
    if (!timeout)
        throw MirvoError(sqlErrorText(m_timeout));
    // The restore statement is prepared again only when the connection's timeout differs from the
    // one it was built with. With a steady timeout of 20, it is prepared on the first look and
    // reused after that.
    if (m_restoreTo != timeout) {
        prepareOrThrow(m_restore, QStringLiteral("PRAGMA busy_timeout = %1").arg(*timeout));
        m_restoreTo = timeout;
    }
    if (!m_noWait.exec())
        throw MirvoError(sqlErrorText(m_noWait));
    m_noWait.finish();
    // The guard also runs on the throw below, so the connection's other statements always get
    // their waiting time back.
    const auto restore = qScopeGuard([this] {
        m_restore.exec();
        m_restore.finish();
    });
    const std::optional<qint64> version = singleValue(m_version);
    if (version)
        return version;
    const QString code = m_version.lastError().nativeErrorCode();
    // Another copy holds the lock just now. Giving no value lets the next look try again instead
    // of failing.
    if (code == QLatin1String(sqliteBusy) || code == QLatin1String(sqliteLocked))
        return std::nullopt;
    throw MirvoError(sqlErrorText(m_version));
}

void SqliteChangeWatcher::check()
{
    if (m_connection) {
        if (!m_connection->tryReopen())
            throw MirvoError(ConnectionTexts::fileGone(m_connection->filePath()));
        // A new generation means the file was opened again and the old statements went with it, so
        // the version cannot be compared.
        if (m_connection->generation() != m_generation) {
            prepare();
            emit changed();
            return;
        }
    }
    const std::optional<qint64> version = readVersion();
    if (!version || *version == m_last)
        return;
    m_last = *version;
    emit changed();
}
