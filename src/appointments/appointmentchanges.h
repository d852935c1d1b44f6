#pragma once

#include "appointments/clashlist.h"
#include "data/appointmentchange.h"
#include "data/appointmentconflict.h"
#include "data/ical/calendarimport.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

class AppointmentHistory;
class SeriesChanges;
struct ChangeRecord;
struct SeriesChange;

// The one way this copy changes appointments: create, edit, move or resize, delete, restore
// from the record of changes, and undo and redo of those. Each is one transaction, recorded as
// what the user did (changecontext.h); an edit, move, delete or restore writes only over the row
// as it was read, and where another workstation changed or deleted it since, `ask` decides (as
// ConflictQuestion says). Each change becomes a step of the one history kept here, and is
// announced once, so that whatever shows appointments follows without being told by hand.
// An occurrence of a repeating booking (with them on) is changed or deleted as "Kun denne"
// (SeriesChanges, which keeps the series' steps in the same history).
// Every method throws MirvoError with the database's text, having written and announced
// nothing.
class AppointmentChanges : public QObject
{
    Q_OBJECT

public:
    explicit AppointmentChanges(QSqlDatabase db, QObject *parent = nullptr);
    ~AppointmentChanges() override;

    // A new appointment: always a new row under a new key, whatever else is booked at the same
    // time. Returns the key.
    QString create(const Appointment &values);
    // The user's edit of the row `read`. Returns the key written (a new one when the row was
    // deleted elsewhere and the user saves it again), nothing when the other version stays.
    std::optional<QString> edit(
        const Appointment &read, const Appointment &values, const ConflictQuestion &ask);
    // The row `read` at another start, end and resource: a block dragged, or its end pulled.
    // Returns as edit does.
    std::optional<QString> move(const Appointment &read, const QDateTime &start, const QDateTime &end,
        int resource, const ConflictQuestion &ask);
    // Deletes the row `read`. A row already gone stays so without a question; a changed one is
    // deleted only when `ask` answers Mine. Returns the stored row that stays, if any.
    std::optional<Appointment> remove(const Appointment &read, const ConflictQuestion &ask);
    // Brings the appointment of `record` back as it was before that change (as the change made
    // it, for a creation): a deleted one under its own key. It writes over the row only as the
    // change left it; where the row changed since (or is gone), `ask` decides. True when the row
    // now holds that version; false when there is none to bring back or the present one stays.
    bool restore(const ChangeRecord &record, const ConflictQuestion &ask);

    // Books a planned import of a calendar file (data/ical/calendarimport.h) in one
    // transaction, as one step of the history. A booking another workstation changed since the
    // plan was read keeps that version. With a group check, the clashes of every row it writes
    // are asked about once. Returns what was written.
    ImportResult importBookings(const ImportPlan &plan);

    // Undoes (redoes) the last change of this copy, asking `ask` when another workstation
    // changed the row since. True when it was undone; false when there was nothing to undo or
    // the other version stays, and the step then stays too.
    bool undo(const ConflictQuestion &ask);
    bool redo(const ConflictQuestion &ask);

    // Asked before every write that leaves a row in place (a creation, an edit, a move, an undo or
    // redo step, a restore) with the row as it will be and the row it replaces (none for a new
    // one, or one brought back after its deletion). It stops the change by throwing, UserDeclined
    // where the user said no; nothing is then written. Empty: nothing is asked.
    using SaveCheck = std::function<void(const Appointment &values, const std::optional<Appointment> &read)>;
    void setSaveCheck(SaveCheck check) { m_check = std::move(check); }

    // The check of rows written together: an import, and its undo or redo. `find` gives the
    // clashes of the rows written, read inside their transaction with them written; `confirm` is
    // asked once with them and stops the write by throwing, UserDeclined where the user said no.
    // The transaction is not kept open while the user answers: it is rolled back, and written
    // again once the user said yes, asking again only where the clashes changed meanwhile.
    // Empty: nothing is asked.
    struct GroupCheck
    {
        std::function<QList<Clash>(const QList<AppointmentChange> &written)> find;
        std::function<void(const QList<Clash> &clashes)> confirm;
    };
    void setGroupCheck(GroupCheck check) { m_groupCheck = std::move(check); }
    // The clashes of rows written together, read now (readGroupClashes). Throws MirvoError.
    QList<Clash> clashesOf(const QList<AppointmentChange> &written, bool withDetails) const;

    // Empties the undo history, for a change that must not be undone (a customer's erasure).
    void forgetHistory();

    const AppointmentHistory &history() const { return *m_history; }
    // The changes of repeating bookings.
    SeriesChanges &series() const { return *m_series; }

signals:
    // This copy wrote `change`: the row before (none for a new one) and after (none when
    // deleted), each with its key.
    void changed(const AppointmentChange &change);
    // What this copy shows of the row `key` is out of date and nothing was written: another
    // workstation changed or deleted it, and that version stays.
    void outdated(const QString &key);

private:
    std::optional<QString> save(const Appointment &read, const Appointment &values,
        const ConflictQuestion &ask, QLatin1StringView command);
    bool step(bool back, const ConflictQuestion &ask);
    // Records and announces what a call wrote, or, when it wrote nothing, that the row `key`
    // is shown out of date.
    void announce(const AppointmentChange &change, const QString &key);

    void check(const Appointment &values, const std::optional<Appointment> &read) const;

    QSqlDatabase m_db;
    AppointmentHistory *m_history;
    std::unique_ptr<SeriesChanges> m_series;
    SaveCheck m_check;
    GroupCheck m_groupCheck;
};
