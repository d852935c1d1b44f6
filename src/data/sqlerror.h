#pragma once

#include <QString>
#include <functional>

class QSqlError;
class QSqlQuery;

// The database's own text for an error, or the driver's where the database gave none.
QString sqlErrorText(const QSqlError &error);
// The same for the last error of a query.
QString sqlErrorText(const QSqlQuery &query);

// Executes a prepared or plain query; throws MirvoError with the database's text on failure.
// While another connection holds what the statement needs, it waits without freezing the
// window (DatabaseWait) and throws WaitCancelled when the user gives up.
// Inside a PostgreSQL transaction a read takes its whole result at once, even when set
// forward-only: its rows stay readable while the transaction's next statements run.
//
// A lost connection (Connection::isLost) is opened again first, waiting while a server is
// away, and the statement is sent again; so it must be one that may take effect twice, as a
// read, or an update or delete of given values by key does. Inside a transaction the
// transaction went with the connection: TransactionLost is thrown once it is open again.
void execOrThrow(QSqlQuery &query);
void execOrThrow(QSqlQuery &query, const QString &statement);

// As execOrThrow, for a statement outside a transaction that must take effect once, such as an
// insert: should the connection be lost before the answer came, `applied` tells on the
// reopened connection whether it did, and it is sent again only when not.
void execOnce(QSqlQuery &query, const std::function<bool()> &applied);

// Prepares a statement for execOrThrow, opening a lost connection again first: a query can
// only be prepared on an open connection, and the statement is needed to send it again.
// Returns whether the database took it; a statement it refused fails at execOrThrow.
bool prepareStatement(QSqlQuery &query, const QString &statement);

// After the rows of a query were read with next(): throws MirvoError when the reading stopped
// on an error (the connection lost between two rows of a forward-only query) rather than at
// the last row.
void throwIfRowsFailed(const QSqlQuery &query);
