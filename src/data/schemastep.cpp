#include "schemastep.h"

#include "databasewait.h"
#include "engine.h"
#include "sqlerror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// One attempt: the statements committed, or rolled back with the error that stopped them.
QSqlError tryStatements(QSqlDatabase db, const QStringList &statements)
{
    if (!db.transaction())
        return db.lastError();
    QSqlQuery q(db);
    // PostgreSQL would otherwise wait as long as another copy's transaction lasts.
    bool done = !isPostgres(db) || q.exec(QStringLiteral("SET LOCAL lock_timeout = '2s'"));
    for (const QString &statement : statements) {
        if (!done)
            break;
        done = q.exec(statement);
    }
    if (done && db.commit())
        return {};
    const QSqlError error = done ? db.lastError() : q.lastError();
    db.rollback();
    return error;
}

} // namespace

namespace SchemaStep {

bool add(
    QSqlDatabase db, const QString &part, const QStringList &statements, const std::function<bool()> &present)
{
    if (present())
        return true;
    QSqlError last;
    DatabaseWait::untilFree(
        [&] {
            last = tryStatements(db, statements);
            return !DatabaseWait::isHeldByOther(last);
        },
        [&] { return QStringLiteral("%1 could not be made: %2").arg(part, sqlErrorText(last)); });
    // A refusal may also come from another copy that made the part while this one waited.
    return !last.isValid() || present();
}

} // namespace SchemaStep
