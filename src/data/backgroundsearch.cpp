#include "backgroundsearch.h"

#include "connection.h"
#include "connectiontexts.h"
#include "platform/errors.h"
#include "statementstop.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QMutexLocker>

// What the window's thread and the search's thread share.
struct SearchRequests
{
    // The newest request; any other is stale.
    QAtomicInteger<quint64> newest = 0;

    QMutex mutex; // guards the rest
    quint64 reading = 0; // the request whose statements run now, 0 between requests
    int cancelsSent = 0;
    std::function<void()> cancel; // PostgreSQL's cancel request, once the connection is open
};

// Lives in the search's thread and reads there, over its own connection.
class SearchWorker : public QObject
{
public:
    SearchWorker(const QString &source, std::shared_ptr<SearchRequests> requests)
        : m_source(source)
        , m_requests(std::move(requests))
    { }

    ~SearchWorker() override { close(); }

    void read(quint64 id, const AppointmentFilter &filter, const std::optional<Appointment> &after, int limit,
        BackgroundSearch *answerTo)
    {
        // Requests made while an older one read wait in the queue; only the newest is read.
        for (;;) {
            if (id != m_requests->newest.loadAcquire())
                return;
            int cancelsBefore = 0;
            {
                const QMutexLocker lock(&m_requests->mutex);
                m_requests->reading = id;
                cancelsBefore = m_requests->cancelsSent;
            }
            m_reading = id;
            QList<Appointment> rows;
            std::optional<QString> error;
            bool unreachable = false;
            try {
                rows = page(filter, after, limit);
            } catch (const MirvoError &e) {
                error = e.message();
                // A server that ended the session leaves the driver closed; one that is away
                // leaves no connection opened at all.
                unreachable = !m_connection || !m_connection->isOpen();
            }
            bool cancelled = false;
            {
                const QMutexLocker lock(&m_requests->mutex);
                m_requests->reading = 0;
                cancelled = m_requests->cancelsSent != cancelsBefore;
            }
            if (id != m_requests->newest.loadAcquire())
                return;
            // A cancel request meant for an older statement may reach the server while this one
            // runs: it is read again.
            if (error && cancelled)
                continue;
            // The connection may be what failed (a server restarted): the next request opens it
            // anew.
            if (error)
                close();
            QMetaObject::invokeMethod(
                answerTo,
                [answerTo, id, rows, error, unreachable] { answerTo->deliver(id, rows, error, unreachable); },
                Qt::QueuedConnection);
            return;
        }
    }

private:
    void close()
    {
        if (!m_connection)
            return;
        {
            const QMutexLocker lock(&m_requests->mutex);
            m_requests->cancel = {};
        }
        StatementStop::stopSqliteWhen(m_connection->database(), nullptr);
        m_search.reset();
        m_connection.reset();
    }

    QList<Appointment> page(
        const AppointmentFilter &filter, const std::optional<Appointment> &after, int limit)
    {
        if (!m_connection) {
            auto connection = std::make_unique<Connection>();
            connection->openCopyOf(m_source);
            StatementStop::stopSqliteWhen(connection->database(), &m_stale);
            const QMutexLocker lock(&m_requests->mutex);
            m_requests->cancel = StatementStop::postgresCanceller(connection->database());
            m_connection = std::move(connection);
        }
        // The resources' names are matched once per filter, not for every page.
        if (!m_search || m_search->filter() != filter)
            m_search.emplace(m_connection->database(), filter);
        return m_search->page(after ? &*after : nullptr, limit);
    }

    QString m_source;
    std::shared_ptr<SearchRequests> m_requests;
    std::unique_ptr<Connection> m_connection;
    std::optional<AppointmentSearch> m_search;
    quint64 m_reading = 0;
    // Asked by SQLite as a statement runs.
    std::function<bool()> m_stale = [this] { return m_requests->newest.loadRelaxed() != m_reading; };
};

BackgroundSearch::BackgroundSearch(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , m_requests(std::make_shared<SearchRequests>())
    , m_worker(new SearchWorker(connectionName, m_requests))
{
    m_thread.setObjectName(QStringLiteral("Appointment search"));
    m_worker->moveToThread(&m_thread);
    // The connection closes in the thread that opened it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

BackgroundSearch::~BackgroundSearch()
{
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void BackgroundSearch::request(
    const AppointmentFilter &filter, const std::optional<Appointment> &after, int limit)
{
    const quint64 id = ++m_lastId;
    m_requests->newest.storeRelease(id);
    stopStale();
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, id, filter, after, limit, this] { worker->read(id, filter, after, limit, this); },
        Qt::QueuedConnection);
}

void BackgroundSearch::cancel()
{
    m_requests->newest.storeRelease(++m_lastId);
    stopStale();
}

void BackgroundSearch::stopStale()
{
    // SQLite stops by itself (the worker's question); PostgreSQL is asked to.
    const QMutexLocker lock(&m_requests->mutex);
    if (m_requests->reading == 0 || !m_requests->cancel)
        return;
    ++m_requests->cancelsSent;
    m_requests->cancel();
}

void BackgroundSearch::deliver(
    quint64 id, const QList<Appointment> &rows, const std::optional<QString> &error, bool unreachable)
{
    // An answer that was on its way when a newer request was made is dropped here.
    if (id != m_lastId)
        return;
    if (error)
        emit failed(unreachable ? ConnectionTexts::text(ConnectionTexts::NotDone) : *error);
    else
        emit answered(rows);
}
