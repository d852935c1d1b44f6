/*
 * Manages one named Qt database connection: it opens an SQLite file or a PostgreSQL server with
 * the engine's setup and remembers what was opened. When the server session ends or another file
 * replaces the open one, it can open again the same way. Each open path runs openOrThrow, the
 * engine's afterOpen, then opened(), which registers the connection by driver in a process-wide
 * table that owning() reads. openSqliteFile and openServer also check the tables and upgrade.
 * tryReopen makes one recovery attempt and restore keeps trying; each reopen raises the generation
 * count.
 */
#include "connection.h"

#include "connectiontexts.h"
#include "databasewait.h"
#include "engine.h"
#include "platform/errors.h"
#include "postgresengine.h"
#include "schema.h"
#include "serverping.h"
#include "sqlerror.h"
#include "sqliteengine.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// A server that refuses at once is asked again after this long.
constexpr int pingEveryMs = 250;

// fetchAndAddRelaxed returns the value before adding, so the names run mirvo-0, mirvo-1 and so on,
// and they stay distinct across threads.
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("mirvo-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Every open connection of the program by the driver it works through, so that a statement
// finds the connection to reopen from its query alone.
struct Owners
{
    // Held for every read and write of byDriver.
    QMutex mutex;
    QHash<const QSqlDriver *, Connection *> byDriver;
};

Owners &owners()
{
    static Owners o;
    return o;
}

// A null connection removes the driver's entry; registering a driver again replaces its owner.
void setOwner(const QSqlDriver *driver, Connection *connection)
{
    Owners &o = owners();
    const QMutexLocker lock(&o.mutex);
    if (connection)
        o.byDriver.insert(driver, connection);
    else
        o.byDriver.remove(driver);
}

} // namespace

Connection::Connection()
    : m_name(uniqueConnectionName())
{ }

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid()) {
            // The connection is unregistered before closing, so owning() never returns a
            // connection that is being destroyed.
            setOwner(db.driver(), nullptr);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::openOrThrow(QSqlDatabase &db)
{
    // addDatabase gives an invalid handle when it cannot load the named driver.
    if (!db.isValid())
        throw MirvoError(QStringLiteral("The database driver %1 is not installed").arg(db.driverName()));
    if (!db.open())
        throw MirvoError(sqlErrorText(db.lastError()));
}

void Connection::openSqlite(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(SqliteEngine::driverName), m_name);
    SqliteEngine::configure(db, path);
    openOrThrow(db);
    SqliteEngine::afterOpen(db);
    opened(true, path);
}

void Connection::opened(bool isFile, const QString &source)
{
    m_isFile = isFile;
    m_source = source;
    // The file's identity at open time is what isLost later compares with the file at the path.
    m_openFile = isFile ? fileIdentity(source) : std::nullopt;
    setOwner(database().driver(), this);
}

void Connection::openSqliteFile(const QString &path)
{
    // A missing or non-regular path is reported here, before any attempt to open it.
    if (!QFileInfo(path).isFile())
        throw MirvoError(QStringLiteral("%1 is not a file").arg(path));
    openSqlite(path);
    checkTables();
    upgradeDatabase(database());
}

void Connection::createSqliteFile(const QString &path)
{
    // No table check or upgrade is done, because the new file has no tables yet.
    openSqlite(path);
}

void Connection::connectServer(const QString &conninfo)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(PostgresEngine::driverName), m_name);
    PostgresEngine::configure(db, conninfo);
    openOrThrow(db);
    PostgresEngine::afterOpen(db);
    opened(false, conninfo);
}

void Connection::openServer(const QString &conninfo)
{
    connectServer(conninfo);
    checkTables();
    upgradeDatabase(database());
}

void Connection::openCopyOf(const QString &other)
{
    if (!QSqlDatabase::contains(other))
        throw MirvoError(QStringLiteral("There is no database connection named %1").arg(other));
    // The copy never calls opened(), so it is not registered for owning(), keeps an empty source,
    // and is never reported lost.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(other, m_name);
    openOrThrow(db);
    if (isPostgres(db))
        PostgresEngine::afterOpen(db);
    else
        SqliteEngine::afterOpen(db);
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::checkTables() const
{
    QSqlDatabase db = database();
    // Reading a row of each table proves that the file is a database and the tables are there.
    for (const QString &table : { QStringLiteral("Schedules"), QStringLiteral("Res"),
             QStringLiteral("Settings"), QStringLiteral("T_Sprog") }) {
        QSqlQuery q(db);
        execOrThrow(q, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    }
}

Connection *Connection::owning(const QSqlDriver *driver)
{
    Owners &o = owners();
    const QMutexLocker lock(&o.mutex);
    return o.byDriver.value(driver);
}

bool Connection::isLost() const
{
    // A connection never opened through opened() (a copy, or none at all) has nothing to compare
    // with and counts as not lost.
    if (m_source.isEmpty())
        return false;
    // A server's session that ended leaves the driver closed; a file is compared by identity.
    return m_isFile ? fileIdentity(m_source) != m_openFile : !database().isOpen();
}

void Connection::reopen()
{
    // The scope guard clears the flag even when opening throws.
    m_reopening = true;
    const auto done = qScopeGuard([this] { m_reopening = false; });
    QSqlDatabase db = database();
    // The same QSqlDatabase is closed and opened again, rather than replaced, so data objects
    // holding it keep working.
    db.close();
    ++m_generation;
    openOrThrow(db);
    if (m_isFile) {
        SqliteEngine::afterOpen(db);
        m_openFile = fileIdentity(m_source);
        checkTables();
        upgradeDatabase(db);
    } else {
        PostgresEngine::afterOpen(db);
    }
}

bool Connection::tryReopen()
{
    if (!isLost())
        return true;
    // For a file, one attempt is made whenever a file is at the path, and reopen may throw when
    // that file is no usable database.
    if (m_isFile) {
        if (!fileIdentity(m_source))
            return false;
        reopen();
        return true;
    }
    // At most one ServerPing runs at a time, and a new one is not started within 250 ms of the
    // last. For example, a ping started at 0 ms that is refused at 100 ms gives false at 200 ms
    // with no new ping, and a new one starts at 260 ms.
    if (!m_ping) {
        if (m_lastPing.isValid() && m_lastPing.elapsed() < pingEveryMs)
            return false;
        m_ping = std::make_unique<ServerPing>(m_source);
        m_lastPing.start();
    }
    const std::optional<bool> accepting = m_ping->accepting();
    // No answer yet: the ping is kept and asked again on the next call.
    if (!accepting)
        return false;
    m_ping.reset();
    if (!*accepting)
        return false;
    try {
        reopen();
    } catch (const MirvoError &) {
        // Gone again between the answer and the connection: the next attempt asks anew.
        return false;
    }
    return true;
}

void Connection::restore()
{
    // A file gets a single attempt; a server is retried through DatabaseWait until tryReopen
    // succeeds or the wait gives up.
    if (m_isFile) {
        if (!tryReopen())
            throw MirvoError(ConnectionTexts::fileGone(m_source));
        return;
    }
    DatabaseWait::untilBack(
        [this] { return tryReopen(); }, [] { return ConnectionTexts::text(ConnectionTexts::NotDone); });
}
