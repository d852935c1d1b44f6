#pragma once

#include "changewatcher.h"

// PostgreSQL: LISTEN on the channel of ChangeNotices. The driver hands the notices over in the
// event loop, also while a modal window is open; this copy's own are left out.
class PostgresChangeWatcher : public ChangeWatcher
{
    Q_OBJECT

public:
    explicit PostgresChangeWatcher(QSqlDatabase db);
    ~PostgresChangeWatcher() override;
    void check() override { }

private:
    QSqlDatabase m_db;
};
