#include "statementstop.h"

#include <QSqlDriver>
#include <QThreadPool>
#include <QVariant>
#include <initializer_list>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

// How many steps of SQLite's engine run between two questions: a few microseconds' worth.
constexpr int stepsBetweenQuestions = 4096;

// The driver's own handle when its type is one of `typeNames`, else null.
void *driverHandle(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QSqlDriver *driver = db.driver();
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    for (const char *name : typeNames) {
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<void *const *>(handle.constData());
    }
    return nullptr;
}

int askWhetherToStop(void *wanted)
{
    return (*static_cast<std::function<bool()> *>(wanted))() ? 1 : 0;
}

} // namespace

namespace StatementStop {

void stopSqliteWhen(QSqlDatabase db, std::function<bool()> *wanted)
{
    auto *connection = static_cast<sqlite3 *>(driverHandle(db, { "sqlite3*" }));
    if (!connection)
        return;
    if (wanted)
        sqlite3_progress_handler(connection, stepsBetweenQuestions, askWhetherToStop, wanted);
    else
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
}

std::function<void()> postgresCanceller(QSqlDatabase db)
{
    // The type is named after the struct behind PGconn.
    auto *connection = static_cast<PGconn *>(driverHandle(db, { "PGconn*", "pg_conn*" }));
    if (!connection)
        return {};
    // The cancel object holds its own copy of the server's address and the session's key.
    const std::shared_ptr<PGcancel> cancel(PQgetCancel(connection), PQfreeCancel);
    if (!cancel)
        return {};
    return [cancel] {
        // Sending the request means connecting to the server: never on the caller's thread.
        QThreadPool::globalInstance()->start([cancel] {
            char error[256];
            PQcancel(cancel.get(), error, int(sizeof error));
        });
    };
}

} // namespace StatementStop
