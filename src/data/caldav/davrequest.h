#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>

class QNetworkAccessManager;
class QObject;

// One WebDAV/CalDAV request (RFC 4918, RFC 4791): PUT, DELETE, PROPFIND, MKCALENDAR.
struct DavRequest
{
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType;
};

// What came back: the HTTP status (0 when no answer came: refused, timed out, cut off), the
// ETag the server gave, and a text that says what went wrong, for the user.
struct DavReply
{
    int status = 0;
    QByteArray etag;
    QString error;

    bool succeeded() const { return status >= 200 && status < 300; }
};

// Sends `request` with basic authentication and calls `done` with the reply from the event
// loop, never waiting itself. A request that takes longer than `timeoutMs` is given up.
void sendDav(QNetworkAccessManager &network, const DavRequest &request, const QString &user,
    const QString &password, int timeoutMs, QObject *context, std::function<void(const DavReply &)> done);
