#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A real CalDAV server for the tests: Debian's radicale on loopback, on a free port, with one
// user ("anna", password "secret") and its storage in a temporary folder. stop() and start()
// again keep the port and the stored calendars, as a server that was away for a while.
// The checks go through curl, plain WebDAV, a client independent of the program's own.
class RadicaleServer
{
public:
    RadicaleServer();
    ~RadicaleServer();

    // Empty when it is up; otherwise why not (radicale missing, no answer).
    QString start();
    void stop();

    static QString user() { return QStringLiteral("anna"); }
    static QString password() { return QStringLiteral("secret"); }
    // The user's folder of calendars, as the settings name it.
    QUrl userFolder() const;

    struct Answer
    {
        int status = 0;
        QByteArray body;
    };
    // A request by curl to `path` below the user's folder (such as "mirvo-1/X.ics").
    Answer request(const QByteArray &method, const QString &path, const QByteArray &body = {},
        const QList<QByteArray> &headers = {}) const;
    // The names of the events in a calendar ("X.ics"), sorted; empty when it does not exist.
    QStringList events(const QString &calendar) const;

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_process;
};
