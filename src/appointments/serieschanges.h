#pragma once

#include "data/appointmentchange.h"
#include "data/appointmentconflict.h"
#include "data/repeatdescription.h"
#include "data/series.h"
#include "data/seriesstore.h"
#include "platform/regionalsettings.h"
#include "schedule/appointmentitem.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class AppointmentHistory;

// Which occurrences of a series a change or deletion takes: "Kun denne" (the occurrence
// becomes an exception), "Denne og fremtidige" (the series splits at it) or "Alle" (the series
// from today on; past occurrences and exceptions stay as they are).
enum class SeriesScope
{
    OnlyThis,
    ThisAndFollowing,
    All,
};

// The changes of repeating bookings, beside AppointmentChanges and sharing its history: each
// is one transaction, recorded as the user's command, one step to undo, and announced as a
// change of appointments. Off (repeating bookings not turned on) it finds no occurrences, so
// every appointment is changed as a plain one. Every method throws MirvoError with the
// database's text, having written and announced nothing.
class SeriesChanges
{
public:
    using Announce = std::function<void(const AppointmentChange &)>;

    SeriesChanges(QSqlDatabase db, AppointmentHistory *history, Announce announce);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // The questions a write of a series brings (its warnings), in the order they are asked; a
    // refused write brings no question but a refusal.
    struct Questions
    {
        bool refused = false;
        QStringList asked;
        bool isEmpty() const { return !refused && asked.isEmpty(); }
        bool operator==(const Questions &) const = default;
    };
    // Checked before every creation, change, undo or redo of a series writes. `find` runs inside
    // the write's transaction, with every row it writes at once, so that a series is put to the
    // user in one question and no other write slips between the check and the write. Where it
    // finds questions the user has not answered yet, the transaction is rolled back before
    // `confirm` asks them, so that no other workstation waits while the user reads; after yes
    // the write runs again, and asks again only if it now brings other questions. `confirm`
    // throws UserDeclined at a no or a refusal. Empty: nothing is asked.
    struct SaveCheck
    {
        std::function<Questions(const SeriesChange &change)> find;
        std::function<void(const Questions &questions)> confirm;
    };
    void setSaveCheck(SaveCheck check) { m_check = std::move(check); }
    // The day that dates "Alle" and the horizon of new occurrences.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The series link of an appointment row; none when it is no occurrence or the service is off.
    std::optional<OccurrenceLink> occurrenceOf(const QString &rowKey) const;
    // The series with its exceptions in its rule.
    std::optional<Series> find(const QString &seriesKey) const;
    // Gives the occurrences among `items` their rule in words (AppointmentItem::repeat);
    // nothing when off.
    void describe(std::vector<AppointmentItem> &items, const RegionalSettings &regional,
        const RepeatTexts &texts) const;

    // A new series by `rrule` whose first occurrence is `first`. With `read`, the appointment
    // the user opened becomes its occurrence on that date; where another workstation changed
    // or deleted it since, `ask` decides first. Returns the first occurrence's key, nothing when
    // the other version stays.
    std::optional<QString> create(const Appointment &first, const QString &rrule,
        const std::optional<Appointment> &read = {}, const ConflictQuestion &ask = {});
    // The occurrence `link`, read as `read`, changed to `values` in `scope`. `rrule` is the rule
    // from the series' first start as the user left it, empty for "Ingen": the series then ends
    // with this occurrence, which takes the values ("Alle" as "Denne og fremtidige": the
    // occurrences between today and this one stay). The occurrence's row changed or deleted on
    // another workstation since it was read is put to `ask` first. Returns the key of the row
    // that holds the values, nothing when the other version stays.
    std::optional<QString> edit(const OccurrenceLink &link, SeriesScope scope, const Appointment &read,
        const Appointment &values, const QString &rrule, const ConflictQuestion &ask);
    // Deletes the occurrence `link` in `scope`; "Alle" deletes the occurrences from today on.
    void remove(const OccurrenceLink &link, SeriesScope scope);

    // Writes an undo or redo of a series step: the rows as `change` has them after. Where a row
    // is no longer as the change found it, `ask` decides; false when the other version stays.
    bool write(const SeriesChange &change, const ConflictQuestion &ask, const ChangeContext &context);

private:
    // Runs `write(check)`, a write of the series in one transaction that calls `check` with the
    // rows it writes, until it goes through with every question it brings answered yes.
    template<typename Write> auto checked(const Write &write);
    // Records the change as one step whose block is `key`, and announces it.
    void record(const SeriesChange &change, const QString &key);

    QSqlDatabase m_db;
    AppointmentHistory *m_history;
    Announce m_announce;
    std::function<QDate()> m_today;
    SaveCheck m_check;
    bool m_enabled = false;
};
