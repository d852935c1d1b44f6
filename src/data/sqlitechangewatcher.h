#pragma once

#include "changewatcher.h"

#include <QSqlQuery>
#include <optional>

class Connection;

// SQLite: PRAGMA data_version changes whenever another connection commits to the file, and
// only then; it reads no table. It does take the file's read lock for a moment, which another
// copy's commit or exclusive transaction can hold: then the look gives up at once and the next
// one tries again, so that looking never waits.
//
// Each look also asks whether the file at the path is still the file open: a backup renamed
// over it is opened in its place and reported as a change; a file gone is told, and looked
// for again at the next look.
class SqliteChangeWatcher : public ChangeWatcher
{
    Q_OBJECT

public:
    explicit SqliteChangeWatcher(QSqlDatabase db);
    void check() override;

private:
    void prepare();
    // None when the file is locked just now.
    std::optional<qint64> readVersion();

    QSqlDatabase m_db;
    Connection *m_connection = nullptr;
    int m_generation = 0;

    QSqlQuery m_timeout;
    QSqlQuery m_noWait;
    QSqlQuery m_version;
    QSqlQuery m_restore; // sets the timeout back to m_restoreTo
    std::optional<qint64> m_restoreTo;
    qint64 m_last = 0;
};
