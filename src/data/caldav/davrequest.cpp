/*
 * Turns a DavRequest into one Qt network request and hands the outcome back as a DavReply through
 * `done`, called from the event loop. The credentials, the timeout, the content type and any extra
 * headers go on the request before it is sent, and the reply is read only once it has finished.
 */
#include "davrequest.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

void sendDav(QNetworkAccessManager &network, const DavRequest &request, const QString &user,
    const QString &password, int timeoutMs, QObject *context, std::function<void(const DavReply &)> done)
{
    QNetworkRequest r(request.url);
    // Sent with the first request: servers that ask for it would otherwise cost a round trip.
    r.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    r.setTransferTimeout(timeoutMs);
    if (!request.contentType.isEmpty())
        r.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto &[name, value] : request.headers)
        r.setRawHeader(name, value);
    QNetworkReply *reply = network.sendCustomRequest(r, request.method, request.body);
    // Connected with `context` as receiver, so `done` is not called once that object is destroyed.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        DavReply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.etag = reply->rawHeader("ETag");
        // Status 0 means no HTTP answer arrived, so the network's own error text is kept. A status
        // outside 2xx gives the status and reason phrase, e.g. 412 becomes "412 Precondition
        // Failed".
        if (answer.status == 0)
            answer.error = reply->errorString();
        else if (!answer.succeeded())
            answer.error = QStringLiteral("%1 %2")
                               .arg(answer.status)
                               .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        done(answer);
    });
}
