#pragma once

#include "appointment.h"
#include "appointmentchange.h"

#include <QSqlDatabase>
#include <optional>
#include <vector>

class QSqlQuery;

// Every statement on single appointments: the lookup by key, insert, update and delete.
// An appointment that carries details writes them too (bookingdetailsstore.h); insert, restore
// and update then belong inside a transaction, as the one door's writes make.
// All values are bound; every method throws MirvoError with the database's text on failure.
class AppointmentStore
{
public:
    explicit AppointmentStore(QSqlDatabase db);

    std::optional<Appointment> findByKey(const QString &key) const;

    // Writes key, start, end, notes, heading, colour and resource; image and caption stay empty.
    // Should the connection be lost before the answer came, the row is looked up by its key
    // on the reopened connection and written again only when it is not there.
    void insert(const Appointment &appointment);
    // Puts a deleted row back as it was, with the columns the program shows but never writes;
    // written once, as insert is.
    void restore(const Appointment &appointment);
    // The same for many rows, several to a statement: a server is asked once, not once a row.
    void restoreAll(const std::vector<Appointment> &appointments);
    // Writes start, end, notes, heading, colour and resource of the row with this key.
    void update(const QString &key, const Appointment &values);
    void remove(const QString &key);

    // The save decision: looks the appointment up by selectedKey when one is given and not
    // empty and updates the row found; otherwise inserts a new row under a new GUID, never
    // touching another row, whatever it holds at the same times. Returns the key of the row
    // written; `change`, when given, receives the row found (if any) and the row as written.
    QString save(const std::optional<QString> &selectedKey, const Appointment &values,
        AppointmentChange *change = nullptr);

private:
    std::optional<Appointment> first(QSqlQuery &query) const;
    // Runs the prepared insert of `appointment` once, as insert tells, then writes its details.
    void insertOnce(QSqlQuery &query, const Appointment &appointment);

    QSqlDatabase m_db;
};
