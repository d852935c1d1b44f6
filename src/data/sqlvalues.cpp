/*
 * Converts date-times to and from the database's wall-clock text. Writing formats the value's own
 * date and time, dropping milliseconds. Reading tries a fast fixed-shape parser first, then a
 * QDateTime the driver handed over, then a general parse of a date with an optional time. Anything
 * unreadable gives the zero date.
 */
#include "sqlvalues.h"

#include "platform/wallclock.h"

#include <optional>

QVariant toSqlDateTime(const QDateTime &value)
{
    // A time of 14:05:09.750 is written as "14:05:09": milliseconds are dropped.
    return value.date().toString(Qt::ISODate) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeColumn(const QString &column)
{
    // For "Start" this gives "CAST(Start AS VARCHAR(19)) AS Start". The column keeps its name in
    // the result, and 19 is the length of the full text.
    return QStringLiteral("CAST(%1 AS VARCHAR(19)) AS %1").arg(column);
}

QDateTime zeroDateTime()
{
    return wallClock(QDate(1899, 12, 30), QTime(0, 0));
}

namespace {

// "yyyy-MM-dd HH:mm:ss" read by position, digits only: the grid reads hundreds of these per
// view, and the general parser costs more than the query itself. Anything else gives nothing.
std::optional<QDateTime> plainWallClock(const QString &text)
{
    static constexpr char shape[] = "0000-00-00 00:00:00";
    // sizeof counts the terminating null, so the text must be exactly 19 characters.
    if (text.size() != int(sizeof shape) - 1)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A '0' in the shape stands for any digit; every other character must match exactly.
        if (shape[i] == '0' ? (c < u'0' || c > u'9') : c != char16_t(shape[i]))
            return std::nullopt;
    }
    const auto number = [&text](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (text.at(i).unicode() - u'0');
        return n;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // Digits alone allow month 13 or hour 25; these give nothing here and are judged again by the
    // slower path below.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return wallClock(date, time);
}

} // namespace

QDateTime fromSqlDateTime(const QVariant &value)
{
    if (value.isNull())
        return zeroDateTime();
    if (value.metaType().id() == QMetaType::QString) {
        if (const std::optional<QDateTime> plain = plainWallClock(value.toString()))
            return *plain;
    }
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A valid value keeps its date and time as they stand, with no conversion between zones.
        return dt.isValid() ? wallClock(dt.date(), dt.time()) : zeroDateTime();
    }
    // Date and time apart, so that no local-time rule judges or moves the text.
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return zeroDateTime();
    // Text holding only a date gives midnight of that date.
    if (text.size() == 10)
        return wallClock(date, QTime(0, 0));
    const QChar separator = text.at(10);
    // The ISO form with milliseconds also accepts a time without them.
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    if ((separator != u' ' && separator != u'T') || !time.isValid())
        return zeroDateTime();
    return wallClock(date, time);
}
