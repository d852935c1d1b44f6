#pragma once

#include "appointment.h"
#include "appointmentsearch.h"

#include <QList>
#include <QObject>
#include <QThread>
#include <memory>
#include <optional>

class SearchWorker;
struct SearchRequests;

// Runs the appointment search on a thread of its own, over its own connection to the same
// database, so that no search holds the window however long it reads. Only the newest request
// is ever answered: asking again makes every earlier request stale, its rows are never given,
// and a statement still reading for it is stopped (SQLite between two steps of its engine,
// PostgreSQL by a cancel request).
class BackgroundSearch : public QObject
{
    Q_OBJECT

public:
    // `connectionName` names the window's connection, whose database and setup the search's own
    // connection copies when it first reads.
    explicit BackgroundSearch(const QString &connectionName, QObject *parent = nullptr);
    // Stops what is reading and waits for the thread to end.
    ~BackgroundSearch() override;

    // Asks for up to `limit` rows passing `filter` after `after` (AppointmentSearch::page);
    // answered by answered() or failed(), in this thread, unless asked again first.
    void request(const AppointmentFilter &filter, const std::optional<Appointment> &after, int limit);
    // Makes every request stale, as a new one would.
    void cancel();

signals:
    void answered(const QList<Appointment> &rows);
    void failed(const QString &text);

private:
    void stopStale();
    // `unreachable`: the database could not be reached, which is told as for any command.
    void deliver(
        quint64 id, const QList<Appointment> &rows, const std::optional<QString> &error, bool unreachable);

    std::shared_ptr<SearchRequests> m_requests;
    quint64 m_lastId = 0;
    QThread m_thread;
    SearchWorker *m_worker;

    friend class SearchWorker;
};
