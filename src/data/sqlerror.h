#pragma once

#include <QString>

class QSqlError;
class QSqlQuery;

// The database's own text for an error, or the driver's where the database gave none.
QString sqlErrorText(const QSqlError &error);
// The same for the last error of a query.
QString sqlErrorText(const QSqlQuery &query);

// Executes a prepared or plain query; throws MirvoError with the database's text on failure.
// While another connection holds what the statement needs, it waits without freezing the
// window (DatabaseWait) and throws WaitCancelled when the user gives up.
void execOrThrow(QSqlQuery &query);
void execOrThrow(QSqlQuery &query, const QString &statement);
