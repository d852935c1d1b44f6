// mirvo-db check FILE                 opens FILE as the program would
// mirvo-db check --server CONNINFO    connects as the program would

#include "data/connection.h"
#include "dbtool.h"
#include "platform/errors.h"

#include <cstdio>

namespace {

int check(const QStringList &args)
{
    const bool server = args.size() == 2 && args.first() == QLatin1String("--server");
    if (args.size() != 1 && !server)
        return fail(usageText());
    try {
        Connection connection;
        if (server)
            connection.openServer(args.last());
        else
            connection.openSqliteFile(args.first());
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    std::printf("%s is a Mirvo database\n", server ? "the server's database" : qPrintable(args.first()));
    return 0;
}

} // namespace

const DbCommand checkCommand { "check",
    "       mirvo-db check FILE\n"
    "       mirvo-db check --server CONNINFO\n",
    check };
