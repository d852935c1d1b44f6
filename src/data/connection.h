#pragma once

#include "platform/fileidentity.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class QSqlDriver;
class ServerPing;

// The program's single database connection. It owns the QSqlDatabase and does the
// per-engine setup; every data object works through it.
//
// A connection can be lost under the program: the server ends the session (a restart, a stop,
// pg_terminate_backend), or a backup is put in place by renaming another file over the open
// one. The statements (sqlerror.h) then open it again through the same QSqlDatabase, so every
// data object holding it goes on working.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an SQLite database file that must already exist and hold the program's tables, and
    // brings a file of an earlier version up to date (upgradeDatabase). Throws MirvoError with
    // the reason when the file is no usable database.
    void openSqliteFile(const QString &path);

    // Creates and opens a new SQLite file (used by the database tool and tests).
    void createSqliteFile(const QString &path);

    // Connects to a PostgreSQL server through a libpq connection string (key=value or
    // postgresql:// URI; a password comes from libpq's own means, such as ~/.pgpass or
    // PGPASSWORD, unless the string holds one), checks that the database holds the program's
    // tables and brings it up to date like a file. Throws MirvoError with the server's reason:
    // unreachable, login refused, a table missing, or a malformed string.
    void openServer(const QString &conninfo);

    // Connects like openServer without looking for the tables (used by the database tool and tests).
    void connectServer(const QString &conninfo);

    // Opens a second connection to the database of the connection named `other`, with the same
    // per-engine setup, for use in the calling thread (Qt's connections each serve one thread);
    // `other` may belong to another thread. Throws MirvoError with the reason.
    void openCopyOf(const QString &other);

    bool isOpen() const;
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Throws MirvoError naming the first table the database lacks.
    void checkTables() const;

    // The program's connection that works through `driver`; null for any other.
    static Connection *owning(const QSqlDriver *driver);

    // True when the connection no longer reaches what it was opened on: the server ended the
    // session, or the file now at the path (if any) is not the file open.
    bool isLost() const;
    // One attempt to reach the database again, never holding the window: a server is asked
    // from another thread first and connected to once it takes connections; a file is opened
    // when one is at the path. Opening again repeats the per-connection setup, and for a file
    // the check of its tables and the upgrade. True when open again; throws MirvoError when
    // the file now at the path is no usable database.
    bool tryReopen();
    // Opens a lost connection again, waiting (DatabaseWait) while a server is away. Throws
    // MirvoError with an interface text when it cannot: the file is gone, the user cancelled
    // the wait, or patience ran out.
    void restore();
    // How many times the connection was opened again. What a session had set up (LISTEN) is
    // gone with each.
    int generation() const { return m_generation; }
    // The SQLite file opened; empty on a server.
    QString filePath() const { return m_isFile ? m_source : QString(); }

    // True while the connection is being opened again: its own statements are not recovered.
    bool isReopening() const { return m_reopening; }

    // The program's transactions (Transaction) open on the connection.
    bool insideTransaction() const { return m_transactions > 0; }
    void noteTransaction(int opened) { m_transactions += opened; }

private:
    void openSqlite(const QString &path);
    // Opens the database prepared under this connection's name; throws MirvoError with the reason.
    static void openOrThrow(QSqlDatabase &db);
    // Notes what was opened, so that a lost connection can be opened again the same way.
    void opened(bool isFile, const QString &source);
    void reopen();

    QString m_name;
    bool m_isFile = false;
    QString m_source; // the file's path or the connection string; empty until opened
    std::optional<FileIdentity> m_openFile;
    std::unique_ptr<ServerPing> m_ping;
    QElapsedTimer m_lastPing;
    int m_generation = 0;
    int m_transactions = 0;
    bool m_reopening = false;
};
