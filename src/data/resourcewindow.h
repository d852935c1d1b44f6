#pragma once

#include <QObject>
#include <QSqlDatabase>

// The resource window of the loaded appointments: every appointment whose resource number lies
// in firstResource..lastResource, both included. The grid and the appointment list read their rows
// themselves when reopened() tells them the window or the data has changed.
class ResourceWindow : public QObject
{
    Q_OBJECT

public:
    explicit ResourceWindow(QSqlDatabase db, QObject *parent = nullptr);

    QSqlDatabase database() const { return m_db; }
    int firstResource() const { return m_firstResource; }
    int lastResource() const { return m_lastResource; }

    // Closes, assigns both numbers, opens: the only way the window changes.
    void reopen(int firstResource, int lastResource);
    // Opens again with the current numbers, to show what other copies have written.
    void requery();

signals:
    void reopened();

private:
    QSqlDatabase m_db;
    int m_firstResource = 0;
    int m_lastResource = 0;
};
