#pragma once

#include "changewatcher.h"

#include <QElapsedTimer>

class Connection;

// PostgreSQL: LISTEN on the channel of ChangeNotices. The driver hands the notices over in the
// event loop, also while a modal window is open; this copy's own are left out.
//
// A session the server ended takes the LISTEN with it: each look then tries to open the
// connection again, without waiting, and listens anew on the new session, reporting a change
// for what may have been missed meanwhile. A server away for longer is told once.
class PostgresChangeWatcher : public ChangeWatcher
{
    Q_OBJECT

public:
    // How long the server may be away before a look tells so.
    static constexpr int quietWhileAwayMs = 3000;

    explicit PostgresChangeWatcher(QSqlDatabase db);
    ~PostgresChangeWatcher() override;
    void check() override;

private:
    void subscribe();

    QSqlDatabase m_db;
    Connection *m_connection = nullptr;
    int m_generation = 0;
    QElapsedTimer m_away;
};
