#pragma once

#include "davrequest.h"
#include "publishstore.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QTimer;

// Where the bookings go: the folder on the CalDAV server that holds the user's calendars.
struct PublishTarget
{
    QUrl server;
    QString user;
    QString password;
};

// Sends the bookings to a CalDAV server, one calendar collection per resource (made with
// MKCALENDAR when missing, named "mirvo-<Res.id>" so that renumbering moves nothing), one event
// per booking. It works from the queue in the database (publishstore.h), so every workstation's
// changes go out, and a change made while the server is away waits there until it is back. Only
// the copy that holds the lease sends; the others look at the lease every poll and take it over
// when its holder stops (gives it up, or stops renewing it).
//
// A new booking goes with If-None-Match: *, a changed one with If-Match on the ETag the server
// gave last, a deleted one as DELETE. The planner is the master: where the event was changed on
// the server since (412), it is written again unconditionally. The network is never waited for:
// every request finishes in the event loop; a server that is down, slow or refusing is tried
// again after a pause that doubles up to a limit, and the state says what it answered.
class CalendarPublisher : public QObject
{
    Q_OBJECT

public:
    CalendarPublisher(
        QSqlDatabase db, PublishTarget target, const QByteArray &zoneId, QObject *parent = nullptr);
    // Gives the lease up, so that another copy takes over at once.
    ~CalendarPublisher() override;

    struct Timing
    {
        int pollMs = 2000; // how often the queue and the lease are looked at
        int leaseSeconds = 30; // how long a lease lasts without renewing
        int firstRetryMs = 2000; // the pause after a failure, doubled after each further one
        int lastRetryMs = 60000;
        int requestTimeoutMs = 20000;
    };
    void setTiming(const Timing &timing);

    // Begins looking at the queue (the tables must be there: PublishStore::ensure).
    void start();
    // A change was just made here: look at the queue now, not at the next poll.
    void nudge();

    bool holdsLease() const { return m_holdsLease; }
    // This copy's name in the lease.
    QString holder() const { return m_holder; }

signals:
    // After each batch sent, each failure, and a lease taken or lost.
    void stateChanged();
    // The server now holds the booking `key` as stored (`method` PUT), or no longer (DELETE).
    void bookingSent(const QString &key, const QByteArray &method);

private:
    void poll();
    void next();
    void publish(const PublishStore::Queued &queued);
    void put(const PublishStore::Queued &queued, const QUrl &href, const QString &name,
        const QByteArray &body, const QByteArray &etag, bool isNew, bool retried);
    void remove(const QString &key, const QUrl &href, const QByteArray &etag, std::function<void()> then);
    void ensureCollection(const QUrl &collection, const QString &name, std::function<void()> then);
    void request(const DavRequest &request, std::function<void(const DavReply &)> done);
    void done(const PublishStore::Queued &queued);
    void fail(const QString &error);
    void finishBatch();
    QUrl collectionUrl(qint64 resourceId) const;
    QUrl onServer(const QString &path) const;

    PublishStore m_store;
    PublishTarget m_target;
    QByteArray m_zoneId;
    QString m_holder;
    Timing m_timing;
    QNetworkAccessManager *m_network;
    QTimer *m_poll;
    QList<PublishStore::Queued> m_batch;
    QSet<QString> m_collections; // known to exist on the server
    bool m_busy = false;
    bool m_holdsLease = false;
    int m_retryMs = 0;
    QDateTime m_retryAt;
};
