#include "sqlvalues.h"

#include "platform/wallclock.h"

QVariant toSqlDateTime(const QDateTime &value)
{
    return value.date().toString(Qt::ISODate) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeColumn(const QString &column)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(19)) AS %1").arg(column);
}

QDateTime zeroDateTime()
{
    return wallClock(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime fromSqlDateTime(const QVariant &value)
{
    if (value.isNull())
        return zeroDateTime();
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? wallClock(dt.date(), dt.time()) : zeroDateTime();
    }
    // Date and time apart, so that no local-time rule judges or moves the text.
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return zeroDateTime();
    if (text.size() == 10)
        return wallClock(date, QTime(0, 0));
    const QChar separator = text.at(10);
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    if ((separator != u' ' && separator != u'T') || !time.isValid())
        return zeroDateTime();
    return wallClock(date, time);
}
