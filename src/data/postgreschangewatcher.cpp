#include "postgreschangewatcher.h"

#include "changenotices.h"
#include "platform/errors.h"

#include <QSqlDriver>
#include <QSqlError>

PostgresChangeWatcher::PostgresChangeWatcher(QSqlDatabase db)
    : m_db(db)
{
    QSqlDriver *driver = m_db.driver();
    const QString channel = QLatin1String(ChangeNotices::channel);
    if (!driver->subscribeToNotification(channel))
        throw MirvoError(driver->lastError().text());
    connect(driver, &QSqlDriver::notification, this,
        [this, channel](const QString &name, QSqlDriver::NotificationSource source, const QVariant &) {
            if (name == channel && source != QSqlDriver::SelfSource)
                emit changed();
        });
}

PostgresChangeWatcher::~PostgresChangeWatcher()
{
    if (m_db.isOpen())
        m_db.driver()->unsubscribeFromNotification(QLatin1String(ChangeNotices::channel));
}
