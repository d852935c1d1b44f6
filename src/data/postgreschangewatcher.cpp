/*
 * Listens on the change channel of a PostgreSQL connection and emits changed for each notice from
 * another session. check follows a lost session through Connection: it keeps trying to reopen,
 * throws once the server has been away for quietWhileAwayMs, and after a reopen, seen as a new
 * generation, subscribes again and reports a change.
 */
#include "postgreschangewatcher.h"

#include "changenotices.h"
#include "connection.h"
#include "connectiontexts.h"
#include "platform/errors.h"

#include <QSqlDriver>
#include <QSqlError>

PostgresChangeWatcher::PostgresChangeWatcher(QSqlDatabase db)
    : m_db(db)
    , m_connection(Connection::owning(db.driver()))
{
    const QString channel = QLatin1String(ChangeNotices::channel);
    // The driver stays the same when the connection is opened again.
    connect(m_db.driver(), &QSqlDriver::notification, this,
        [this, channel](const QString &name, QSqlDriver::NotificationSource source, const QVariant &) {
            if (name == channel && source != QSqlDriver::SelfSource)
                emit changed();
        });
    subscribe();
}

PostgresChangeWatcher::~PostgresChangeWatcher()
{
    // A connection opened again since, and not looked at, listens no more.
    const QString channel = QLatin1String(ChangeNotices::channel);
    if (m_db.isOpen() && m_db.driver()->subscribedToNotifications().contains(channel))
        m_db.driver()->unsubscribeFromNotification(channel);
}

void PostgresChangeWatcher::subscribe()
{
    QSqlDriver *driver = m_db.driver();
    if (!driver->subscribeToNotification(QLatin1String(ChangeNotices::channel)))
        throw MirvoError(driver->lastError().text());
    if (m_connection)
        m_generation = m_connection->generation();
}

void PostgresChangeWatcher::check()
{
    if (!m_connection)
        return;
    if (!m_connection->tryReopen()) {
        if (!m_away.isValid())
            m_away.start();
        if (m_away.elapsed() >= quietWhileAwayMs)
            throw MirvoError(ConnectionTexts::text(ConnectionTexts::RefreshAway));
        return;
    }
    // Back in reach, so the next outage starts its own count.
    m_away.invalidate();
    if (m_connection->generation() == m_generation)
        return;
    subscribe();
    emit changed();
}
