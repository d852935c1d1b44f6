/*
 * Splits a libpq connection string with libpq's own parser into the separate fields Qt's QPSQL
 * driver takes, and runs the session settings after a connection opens. The fields with their own
 * driver setters are handed over one by one; every other keyword goes into the connect options,
 * quoted and joined by ';'.
 */
#include "postgresengine.h"

#include "platform/errors.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>
#include <libpq-fe.h>
#include <memory>

namespace {

// A value inside the driver's connect options, in libpq's single-quoted form.
QString quoted(QString value)
{
    // Backslashes are doubled first, so the backslash put before each quote is not doubled again:
    // O'Brien becomes 'O\'Brien'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

struct OptionsFree
{
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

} // namespace

PostgresEngine::ConnectionFields PostgresEngine::splitConnectionString(const QString &conninfo)
{
    char *error = nullptr;
    const QByteArray utf8 = conninfo.toUtf8();
    std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(utf8.constData(), &error));
    if (!parsed) {
        const QString text = error ? QString::fromUtf8(error).trimmed()
                                   : QStringLiteral("Out of memory reading the connection string");
        // libpq allocated the message, which is freed once its text has been copied.
        PQfreemem(error);
        throw MirvoError(text);
    }
    ConnectionFields fields;
    QStringList options;
    for (const PQconninfoOption *o = parsed.get(); o->keyword; ++o) {
        // PQconninfoParse lists every keyword libpq knows, ending in a null keyword; a null value
        // marks a keyword the string did not give.
        if (!o->val)
            continue;
        const QString keyword = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        bool isNumber = false;
        const int port = value.toInt(&isNumber);
        // Only a port that reads as a number sets fields.port; any other port value goes on to the
        // option branches below.
        if (keyword == QLatin1String("host"))
            fields.host = value;
        else if (keyword == QLatin1String("port") && isNumber)
            fields.port = port;
        else if (keyword == QLatin1String("dbname"))
            fields.databaseName = value;
        else if (keyword == QLatin1String("user"))
            fields.userName = value;
        else if (keyword == QLatin1String("password"))
            fields.password = value;
        else if (value.contains(QLatin1Char(';')))
            throw MirvoError(QStringLiteral("The value of \"%1\" in the connection string holds a ';', "
                                            "which Qt's PostgreSQL driver cannot pass on")
                                 .arg(keyword));
        else
            options.append(keyword + QLatin1Char('=') + quoted(value));
    }
    // The options are joined by ';', which is why a value holding one was refused above.
    fields.options = options.join(QLatin1Char(';'));
    return fields;
}

void PostgresEngine::afterOpen(QSqlDatabase &db)
{
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("SET lock_timeout = '20ms'"));
    execOrThrow(q, QStringLiteral("SET max_parallel_workers_per_gather = 0"));
}

void PostgresEngine::configure(QSqlDatabase &db, const QString &conninfo)
{
    const ConnectionFields f = splitConnectionString(conninfo);
    db.setHostName(f.host);
    db.setPort(f.port);
    db.setDatabaseName(f.databaseName);
    db.setUserName(f.userName);
    db.setPassword(f.password);
    db.setConnectOptions(f.options);
}
