// mirvo-db history --prune-before DATE FOLDER
// mirvo-db history --prune-before DATE --server CONNINFO
//
// Removes the records of changes made before DATE (yyyy-mm-dd, by the wall clock of the
// workstation that made each change). Nothing else ever removes them.

#include "data/changelog.h"
#include "data/connection.h"
#include "dbtool.h"
#include "platform/errors.h"

#include <QDate>
#include <cstdio>
#include <optional>

namespace {

int history(const QStringList &args)
{
    QDate before;
    QString folder;
    std::optional<QString> server;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Only the first --prune-before is taken; a second one is reported as an unexpected
        // argument because the date is already valid.
        if (a == QLatin1String("--prune-before") && i + 1 < args.size() && !before.isValid()) {
            // Only ISO form is accepted, such as 2024-03-31; an invalid date stops the command at
            // once.
            before = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!before.isValid())
                return fail(QStringLiteral("%1 is no date of the form yyyy-mm-dd").arg(args.at(i)));
        } else if (a == QLatin1String("--server") && i + 1 < args.size() && !server) {
            server = args.at(++i);
        } else if (folder.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            folder = a;
        } else {
            return fail(QStringLiteral("unexpected argument %1\n%2").arg(a, usageText()));
        }
    }
    // Exactly one of folder or server is needed: with both, or with neither, the two sides are
    // equal and the usage is printed.
    if (!before.isValid() || folder.isEmpty() == !server)
        return fail(usageText());
    try {
        Connection connection;
        if (server)
            connection.openServer(*server);
        else
            connection.openSqliteFile(databaseFileIn(folder));
        // Pruning is refused when the database has no record of changes at all.
        if (!ChangeLog::isPresent(connection.database()))
            return fail(QStringLiteral("the database has no record of changes"));
        // The printed count is the number of records pruneBefore reports removing.
        const int removed = ChangeLog::pruneBefore(connection.database(), before);
        std::printf("removed %d records of changes made before %s\n", removed,
            qPrintable(before.toString(Qt::ISODate)));
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    return 0;
}

} // namespace

const DbCommand historyCommand { "history",
    "       mirvo-db history --prune-before DATE FOLDER\n"
    "       mirvo-db history --prune-before DATE --server CONNINFO\n",
    history };
