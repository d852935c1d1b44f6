/*
 * Publishes queued booking changes to a CalDAV server, with one calendar collection per resource,
 * as a chain of asynchronous requests. poll, run by the timer or by a nudge, takes or renews a
 * lease in the database and only while it holds the lease loads up to 200 queued entries. publish,
 * put or remove, and ensureCollection then handle the first entry, and each reply goes on to done,
 * which drops that entry and calls next for the one after. m_busy guards the whole chain; fail
 * ends it and schedules a retry with a doubling delay, and finishBatch clears that delay and looks
 * for more.
 */
#include "calendarpublisher.h"

#include "eventfile.h"
#include "platform/errors.h"
#include "platform/identity.h"

#include <QNetworkAccessManager>
#include <QTimer>
#include <QUuid>

namespace {

constexpr int batchRows = 200;

// The display name is HTML-escaped, so a < or & in a resource name cannot break the XML; the
// calendar accepts events only.
QByteArray mkcalendarBody(const QString &name)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                             "<D:set><D:prop><D:displayname>")
        + name.toHtmlEscaped().toUtf8()
        + QByteArrayLiteral("</D:displayname><C:supported-calendar-component-set><C:comp name=\"VEVENT\"/>"
                            "</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>");
}

} // namespace

// m_holder pairs the workstation name with a fresh UUID, so two copies on one workstation hold
// different leases.
CalendarPublisher::CalendarPublisher(
    QSqlDatabase db, PublishTarget target, const QByteArray &zoneId, QObject *parent)
    : QObject(parent)
    , m_store(db)
    , m_target(std::move(target))
    , m_zoneId(zoneId)
    , m_holder(
          QStringLiteral("%1 %2").arg(workstationName(), QUuid::createUuid().toString(QUuid::WithoutBraces)))
    , m_network(new QNetworkAccessManager(this))
    , m_poll(new QTimer(this))
{
    // A trailing slash makes resolved() treat the path as a folder; without it a server path
    // ending in /dav would lose that last segment when collection names are resolved against it.
    if (!m_target.server.path().endsWith(QLatin1Char('/')))
        m_target.server.setPath(m_target.server.path() + QLatin1Char('/'));
    connect(m_poll, &QTimer::timeout, this, &CalendarPublisher::poll);
}

CalendarPublisher::~CalendarPublisher()
{
    // Only a lease this object holds is given back.
    if (!m_holdsLease)
        return;
    try {
        m_store.releaseLease(m_holder);
    } catch (const MirvoError &) {
        // It runs out by itself.
    }
}

void CalendarPublisher::setTiming(const Timing &timing)
{
    m_timing = timing;
    // Changes the period of a running timer too; start uses the same value.
    m_poll->setInterval(timing.pollMs);
}

void CalendarPublisher::start()
{
    m_poll->start(m_timing.pollMs);
    nudge();
}

void CalendarPublisher::nudge()
{
    // A zero-delay single shot runs poll from the event loop after the caller returns, never
    // inside the caller.
    QTimer::singleShot(0, this, &CalendarPublisher::poll);
}

void CalendarPublisher::poll()
{
    if (m_busy)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // While a backoff is pending, polls before m_retryAt do nothing.
    if (m_retryAt.isValid() && now < m_retryAt)
        return;
    // A statement that waits for another copy's lock turns the event loop, where the poll
    // timer fires again: busy keeps that from starting a second round.
    m_busy = true;
    // held keeps the lease state from before this round, so stateChanged fires only when holding
    // the lease changes.
    const bool held = m_holdsLease;
    try {
        // Each poll renews the lease for leaseSeconds; a copy without the lease loads no batch.
        m_holdsLease = m_store.takeLease(m_holder, now, now.addSecs(m_timing.leaseSeconds));
        m_batch = m_holdsLease ? m_store.waiting(batchRows) : QList<PublishStore::Queued> {};
    } catch (const MirvoError &) {
        // The database is away: the next poll looks again.
        m_batch.clear();
    }
    if (held != m_holdsLease)
        emit stateChanged();
    // An empty batch ends the round at once; a non-empty one keeps m_busy set until finishBatch or
    // fail.
    if (m_batch.isEmpty()) {
        m_busy = false;
        return;
    }
    next();
}

void CalendarPublisher::next()
{
    if (m_batch.isEmpty()) {
        finishBatch();
        return;
    }
    try {
        // Only the first entry is handled; done removes it and calls next again, so entries go
        // strictly one at a time.
        publish(m_batch.first());
    } catch (const MirvoError &e) {
        fail(e.message());
    }
}

void CalendarPublisher::publish(const PublishStore::Queued &queued)
{
    const std::optional<Appointment> booking = m_store.booking(queued.key);
    const std::optional<PublishStore::Published> published = m_store.published(queued.key);
    const std::optional<PublishStore::Resource> resource
        = booking ? m_store.resource(booking->resource) : std::nullopt;
    // The resource is looked up only when the booking exists; either one missing means the event
    // is removed.
    if (!booking || !resource) {
        // Deleted, or on a resource that is gone: off the server.
        if (!published) {
            done(queued);
            return;
        }
        remove(queued.key, onServer(published->href), published->etag.toUtf8(), [this, queued] {
            emit bookingSent(queued.key, "DELETE");
            done(queued);
        });
        return;
    }
    const QUrl collection = collectionUrl(resource->id);
    // The event's address comes from the booking key inside its resource's collection, so a
    // booking keeps its href while its resource stays the same.
    const QUrl href = collection.resolved(QUrl(bookingEventName(booking->key)));
    const QByteArray body
        = bookingEventFile(*booking, resource->name, m_zoneId, QDateTime::currentDateTimeUtc());
    // Comparing resolved URLs detects a change of resource; the old event is deleted before the
    // new one is written as a new event with If-None-Match.
    if (published && onServer(published->href) != href) {
        // Moved to another resource: out of the old calendar, into the new one.
        remove(queued.key, onServer(published->href), published->etag.toUtf8(),
            [this, queued, href, collection, name = resource->name, body] {
                ensureCollection(
                    collection, name, [=, this] { put(queued, href, name, body, {}, true, false); });
            });
        return;
    }
    // An update sends the stored etag with If-Match; a new event sends If-None-Match: *, so an
    // event already there is not overwritten on the first try.
    const QByteArray etag = published ? published->etag.toUtf8() : QByteArray();
    ensureCollection(
        collection, resource->name, [=, this, isNew = !published.has_value(), name = resource->name] {
            put(queued, href, name, body, etag, isNew, false);
        });
}

void CalendarPublisher::put(const PublishStore::Queued &queued, const QUrl &href, const QString &name,
    const QByteArray &body, const QByteArray &etag, bool isNew, bool retried)
{
    DavRequest r { "PUT", href, {}, body, "text/calendar; charset=utf-8" };
    // A retried PUT carries no condition, so the second attempt overwrites whatever the server
    // holds.
    if (!retried) {
        if (isNew)
            r.headers.emplaceBack("If-None-Match", "*");
        else if (!etag.isEmpty())
            r.headers.emplaceBack("If-Match", etag);
    }
    request(r, [=, this](const DavReply &reply) {
        if (reply.succeeded()) {
            try {
                // Stores only the percent-encoded path and the server's new etag, which the next
                // update sends with If-Match.
                m_store.setPublished(
                    queued.key, { href.path(QUrl::FullyEncoded), QString::fromUtf8(reply.etag) });
            } catch (const MirvoError &e) {
                fail(e.message());
                return;
            }
            emit bookingSent(queued.key, "PUT");
            done(queued);
        } else if (reply.status == 412 && !retried) {
            // Changed (or made) on the server since: the planner's version goes over it.
            put(queued, href, name, body, etag, isNew, true);
        } else if ((reply.status == 404 || reply.status == 409) && !retried) {
            // The calendar went away on the server: made again.
            m_collections.remove(href.adjusted(QUrl::RemoveFilename).toString());
            ensureCollection(href.adjusted(QUrl::RemoveFilename), name,
                [=, this] { put(queued, href, name, body, etag, true, true); });
        } else {
            fail(reply.error);
        }
    });
}

void CalendarPublisher::remove(
    const QString &key, const QUrl &href, const QByteArray &etag, std::function<void()> then)
{
    DavRequest r { "DELETE", href, {}, {}, {} };
    if (!etag.isEmpty())
        r.headers.emplaceBack("If-Match", etag);
    request(r, [=, this](const DavReply &reply) {
        // A stale etag on DELETE repeats the delete with no condition.
        if (reply.status == 412 && !etag.isEmpty()) {
            remove(key, href, {}, then);
            return;
        }
        // 404 and 410 mean the event is already gone, which counts as removed.
        if (!reply.succeeded() && reply.status != 404 && reply.status != 410) {
            fail(reply.error);
            return;
        }
        try {
            // The published record is forgotten only once the server no longer holds the event.
            m_store.forget(key);
        } catch (const MirvoError &e) {
            fail(e.message());
            return;
        }
        then();
    });
}

void CalendarPublisher::ensureCollection(
    const QUrl &collection, const QString &name, std::function<void()> then)
{
    // Collections known to exist are cached by URL text, so each is checked once until a PUT finds
    // it missing.
    if (m_collections.contains(collection.toString())) {
        then();
        return;
    }
    DavRequest look { "PROPFIND", collection, { { "Depth", "0" } },
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/>"
        "</D:prop></D:propfind>",
        "application/xml; charset=utf-8" };
    // PROPFIND with Depth 0 asks only whether the collection itself exists; any answer other than
    // success or 404 fails the batch.
    request(look, [=, this](const DavReply &found) {
        if (found.succeeded()) {
            m_collections.insert(collection.toString());
            then();
            return;
        }
        if (found.status != 404) {
            fail(found.error);
            return;
        }
        request({ "MKCALENDAR", collection, {}, mkcalendarBody(name), "application/xml; charset=utf-8" },
            [=, this](const DavReply &made) {
                // 405: made meanwhile by someone else.
                if (!made.succeeded() && made.status != 405) {
                    fail(made.error);
                    return;
                }
                m_collections.insert(collection.toString());
                then();
            });
    });
}

void CalendarPublisher::request(const DavRequest &r, std::function<void(const DavReply &)> done)
{
    // Every request goes through one network manager, with the target's credentials and the
    // request timeout.
    sendDav(
        *m_network, r, m_target.user, m_target.password, m_timing.requestTimeoutMs, this, std::move(done));
}

void CalendarPublisher::done(const PublishStore::Queued &queued)
{
    try {
        m_store.sent(queued);
    } catch (const MirvoError &e) {
        fail(e.message());
        return;
    }
    // The entry leaves the batch only after the store has marked it sent, so a failure there keeps
    // it queued for the retry.
    m_batch.removeFirst();
    next();
}

void CalendarPublisher::fail(const QString &error)
{
    m_batch.clear();
    m_busy = false;
    // The delay doubles from firstRetryMs up to lastRetryMs; e.g. with a first delay of 1000 ms
    // and a cap of 8000 ms it goes 1000, 2000, 4000, 8000, 8000.
    m_retryMs = m_retryMs == 0 ? m_timing.firstRetryMs : std::min(m_retryMs * 2, m_timing.lastRetryMs);
    m_retryAt = QDateTime::currentDateTimeUtc().addMSecs(m_retryMs);
    // The single shot runs the retry at its time even between timer ticks; m_retryAt makes earlier
    // timer polls return.
    QTimer::singleShot(m_retryMs, this, &CalendarPublisher::poll);
    try {
        m_store.setError(error);
    } catch (const MirvoError &) {
        // The state shows the next time the database answers.
    }
    emit stateChanged();
}

void CalendarPublisher::finishBatch()
{
    m_busy = false;
    // A batch that went through resets the backoff, so the next failure starts again at
    // firstRetryMs.
    m_retryMs = 0;
    m_retryAt = {};
    try {
        m_store.setSent(QDateTime::currentDateTimeUtc());
    } catch (const MirvoError &) {
        // Shown as sent the next time.
    }
    emit stateChanged();
    // More may have come meanwhile.
    nudge();
}

QUrl CalendarPublisher::collectionUrl(qint64 resourceId) const
{
    // Each resource gets its own collection folder under the server path, named from a fixed
    // prefix and the resource id and ending in a slash.
    return m_target.server.resolved(QUrl(QStringLiteral("mirvo-%1/").arg(resourceId)));
}

QUrl CalendarPublisher::onServer(const QString &path) const
{
    // Stored hrefs are paths, so they are resolved against the server URL again before use or
    // comparison.
    return m_target.server.resolved(QUrl(path));
}
