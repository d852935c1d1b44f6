#pragma once

#include "data/customer.h"
#include "data/customerprivacy.h"
#include "data/service.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

class AppointmentChanges;
class BackgroundCompaction;

// The one way this copy changes the customer register and the kinds of booking, and what their
// windows read of them. Each change is one transaction and announced once by `changed`. An edit writes only
// over the row as it was read: where another workstation changed or deleted it since, nothing is written and
// the edit returns false. Every method throws MirvoError with the database's text, having written nothing.
class RegisterChanges : public QObject
{
    Q_OBJECT

public:
    // `appointments` is the door for bookings, whose undo history an erasure empties.
    RegisterChanges(QSqlDatabase db, AppointmentChanges *appointments, QObject *parent = nullptr);

    // CustomerStore::search, find and bookings; ServiceStore::all.
    QList<Customer> searchCustomers(const QString &term, int limit) const;
    std::optional<Customer> customer(int id) const;
    QList<Appointment> bookingsOf(int customer) const;
    QList<Service> services() const;

    int createCustomer(const Customer &values);
    bool editCustomer(const Customer &read, const Customer &values);
    ~RegisterChanges() override;

    // Erases the customer's personal data everywhere (customerprivacy.h). The bookings' undo
    // history goes too: an undo would otherwise write the erased texts back. On SQLite the file's
    // compaction then starts on a thread of its own; `compacted` tells when it is over.
    CustomerErasure eraseCustomer(int id);
    // Starts the compaction a file owes from an erasure whose compaction never ended (the
    // program was closed first). Nothing on PostgreSQL, nor when none is owed.
    void compactIfDue();
    bool isCompacting() const;
    // Writes everything stored about the customer to `path` as UTF-8 text; false when the
    // customer is not there. Throws MirvoError when the file cannot be written.
    bool exportCustomer(int id, const QString &path, const std::function<QString(int)> &texts);

    int createService(const Service &values);
    bool editService(const Service &read, const Service &values);
    void removeService(int id);

signals:
    void changed();
    // The compaction is over: `reason` is empty when it was done, else why not; the file keeps
    // its mark then, for the next start or erasure.
    void compacted(const QString &reason);

private:
    QSqlDatabase m_db;
    AppointmentChanges *m_appointments;
    std::unique_ptr<BackgroundCompaction> m_compaction;
};
