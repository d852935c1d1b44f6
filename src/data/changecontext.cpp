#include "changecontext.h"

#include "engine.h"
#include "platform/guid.h"
#include "platform/identity.h"
#include "sqlerror.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

namespace {

// The workstation and user do not change while the program runs.
const QString &workstation()
{
    static const QString name = workstationName();
    return name;
}

const QString &user()
{
    static const QString name = loginName();
    return name;
}

// A text as a literal of the statement, quoted by the driver: one round trip instead of the
// three a prepared statement costs on PostgreSQL.
QString literal(const QSqlDatabase &db, const QString &text)
{
    QSqlField field(QString(), QMetaType(QMetaType::QString));
    field.setValue(text);
    return db.driver()->formatValue(field);
}

} // namespace

ChangeContext ChangeContext::of(QLatin1StringView command)
{
    return { newGuid(), QString(command) };
}

QString postgresContextSettings(const QSqlDatabase &db, const ChangeContext &context)
{
    const QString changeId = context.changeId.isEmpty() ? newGuid() : context.changeId;
    // The server's clock gives the time; the offset turns it into this workstation's wall clock.
    const QString offset = QString::number(QDateTime::currentDateTime().offsetFromUtc());
    return QStringLiteral("set_config('mirvo.workstation', %1, true), set_config('mirvo.user', %2, true), "
                          "set_config('mirvo.change', %3, true), set_config('mirvo.command', %4, true), "
                          "set_config('mirvo.utcoffset', %5, true)")
        .arg(literal(db, workstation()), literal(db, user()), literal(db, changeId),
            literal(db, context.command), literal(db, offset));
}

bool enterChangeContext(QSqlDatabase db, const ChangeContext &context)
{
    QSqlQuery q(db);
    if (isPostgres(db)) {
        execOrThrow(q, QStringLiteral("SELECT ") + postgresContextSettings(db, context));
        return false;
    }
    const QString changeId = context.changeId.isEmpty() ? newGuid() : context.changeId;
    // A file without the record (an older one this user may not change) has no ChangeContext.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO ChangeContext (Workstation, UserName, ChangeId, Command) VALUES (?, ?, ?, ?)")))
        return false;
    const auto orNull
        = [](const QString &text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : text; };
    q.addBindValue(orNull(workstation()));
    q.addBindValue(orNull(user()));
    q.addBindValue(changeId);
    q.addBindValue(orNull(context.command));
    execOrThrow(q);
    return true;
}

void leaveChangeContext(QSqlDatabase db)
{
    QSqlQuery q(db);
    execOrThrow(q, QStringLiteral("DELETE FROM ChangeContext"));
}
