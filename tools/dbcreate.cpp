// mirvo-db create [--demo] FOLDER             writes FOLDER/DbPlanner.Mdb
// mirvo-db create --server CONNINFO [--demo]  fills an empty PostgreSQL database

#include "data/connection.h"
#include "data/schema.h"
#include "dbtool.h"
#include "platform/errors.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

// The tables go in inside one transaction, so a failure leaves the database empty.
int createOnServer(const QString &conninfo, bool demo)
{
    // The database is expected to be empty; an existing program table stops the command before
    // anything is written.
    try {
        Connection connection;
        connection.connectServer(conninfo);
        if (hasProgramTables(connection.database()))
            return fail(QStringLiteral("the database already holds Mirvo's tables; it is left as it is"));
        // Sample data, when asked for, is laid out around today's date.
        createDatabase(connection.database(), demo, QDate::currentDate());
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    std::printf("created the tables on the server%s\n", demo ? " with sample data" : "");
    return 0;
}

int create(const QStringList &args)
{
    bool demo = false;
    QString folder;
    std::optional<QString> server;
    // --demo may appear anywhere; only the first --server and the first plain argument are taken,
    // and any other argument is refused.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--server") && i + 1 < args.size() && !server)
            server = args.at(++i);
        else if (folder.isEmpty() && !a.startsWith(QLatin1String("--")))
            folder = a;
        else
            return fail(QStringLiteral("unexpected argument %1\n%2").arg(a, usageText()));
    }
    // A server without a folder goes to the server path; a folder together with --server, or
    // neither, is a usage error.
    if (server && folder.isEmpty())
        return createOnServer(*server, demo);
    if (folder.isEmpty() || server)
        return fail(usageText());
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    const QString path = databaseFileIn(folder);
    // Checked after the folder is made, so an existing database is never touched.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1 exists already; it is left as it is").arg(path));
    try {
        Connection connection;
        connection.createSqliteFile(path);
        createDatabase(connection.database(), demo, QDate::currentDate());
    } catch (const MirvoError &e) {
        // Removes the partly written file, so that a second attempt is not refused by the exists
        // check above.
        QFile::remove(path);
        return fail(e.message());
    }
    std::printf(
        "created %s%s\n", qPrintable(QDir::toNativeSeparators(path)), demo ? " with sample data" : "");
    return 0;
}

} // namespace

const DbCommand createCommand { "create",
    "       mirvo-db create [--demo] FOLDER\n"
    "       mirvo-db create --server CONNINFO [--demo]\n",
    create };
