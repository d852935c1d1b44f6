/*
 * Holds the shown resource range: reopen stores both bounds and signals, requery only signals, and
 * listeners reread their rows.
 */
#include "resourcewindow.h"

ResourceWindow::ResourceWindow(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("qAftaler"));
}

void ResourceWindow::reopen(int firstResource, int lastResource)
{
    m_firstResource = firstResource;
    m_lastResource = lastResource;
    emit reopened();
}

void ResourceWindow::requery()
{
    emit reopened();
}
