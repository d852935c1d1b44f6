#pragma once

#include "data/appointment.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the publishing of bookings to a CalDAV server keeps in the database, on both engines:
// - CalendarQueue: a row for every booking written since it was last sent, with the number of
//   its changes since (by triggers on Schedules, so that every workstation's change is queued,
//   and older copies' too);
// - CalendarPublished: where each sent booking sits on the server, with the server's ETag;
// - CalendarPublisher: one row, the lease of the copy that sends (so that exactly one copy
//   sends at a time) and how the last sending went, for every copy to show.
// Made when publishing is first turned on. Every method throws MirvoError.
class PublishStore
{
public:
    explicit PublishStore(QSqlDatabase db);

    bool isPresent() const;
    // Makes the tables and triggers where they are missing, and queues every booking there is,
    // in one transaction. Another copy making them at the same moment wins.
    void ensure();

    // Takes the lease for `holder` until `expires`, or renews it: true when `holder` holds it now.
    // A lease whose holder stopped renewing it is taken over once it has expired.
    bool takeLease(const QString &holder, const QDateTime &nowUtc, const QDateTime &expiresUtc);
    // Gives the lease up at once, so that another copy sends without waiting for it to expire.
    void releaseLease(const QString &holder);

    // A booking waiting to be sent: its key, and its queue row's version as read.
    struct Queued
    {
        QString key;
        qint64 version = 0;
    };
    // The longest waiting bookings, at most `limit`.
    QList<Queued> waiting(int limit) const;
    // The booking is sent as it stood when `queued` was read: its row goes, unless it changed
    // again meanwhile (a newer version), and then it waits for the next round.
    void sent(const Queued &queued);
    int waitingCount() const;

    struct Published
    {
        QString href; // the event's address on the server, from the server's root
        QString etag; // as the server gave it; empty when it gave none
    };
    std::optional<Published> published(const QString &key) const;
    void setPublished(const QString &key, const Published &where);
    void forget(const QString &key);

    // The booking as stored now; none when it is deleted.
    std::optional<Appointment> booking(const QString &key) const;
    // The resource's lasting id (Res.id, which renumbering leaves alone) and name.
    struct Resource
    {
        qint64 id = 0;
        QString name;
    };
    std::optional<Resource> resource(int number) const;

    // How the last sending went: when it last succeeded (UTC) and the server's last error
    // (empty after a success).
    struct State
    {
        QDateTime lastSentUtc;
        QString error;
    };
    State state() const;
    void setSent(const QDateTime &nowUtc);
    void setError(const QString &error);

private:
    QSqlDatabase m_db;
};
