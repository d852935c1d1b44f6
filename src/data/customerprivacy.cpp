/*
 * Exports and erases one customer's personal data. readCustomerData gathers the customer row, the
 * linked bookings plus those that name the customer (via customerhistory), and their change
 * history. customerDataText turns that into a plain-text report using labels from a supplied
 * lookup. eraseCustomer, inside a transaction run through retryLostTransaction, blanks the
 * bookings' texts and headings, their history and the matching repeating bookings, then removes
 * the customer; on SQLite it also rewrites the search indexes and marks the file for compaction.
 */
#include "customerprivacy.h"

#include "appointmentstore.h"
#include "boundstatement.h"
#include "customerhistory.h"
#include "customerstore.h"
#include "customertexts.h"
#include "engine.h"
#include "filecompaction.h"
#include "seriestables.h"
#include "servicestore.h"
#include "sqlerror.h"
#include "transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

QHash<int, QString> resourceNames(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execOrThrow(q, QStringLiteral("SELECT MekKey, Navn FROM Res"));
    QHash<int, QString> names;
    while (q.next()) {
        // When several Res rows share a MekKey, the first row read supplies the name.
        if (!names.contains(q.value(0).toInt()))
            names.insert(q.value(0).toInt(), q.value(1).toString());
    }
    throwIfRowsFailed(q);
    return names;
}

QHash<int, QString> serviceNames(QSqlDatabase db)
{
    QHash<int, QString> names;
    for (const Service &s : ServiceStore(db).all())
        names.insert(s.id, s.name);
    return names;
}

QString plainTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

// The history's words: "Historik", "Oprettet", "Ændret", "Slettet".
constexpr int HistoryText = 140;
constexpr int CreatedText = 148;
constexpr int ChangedText = 149;
constexpr int DeletedText = 152;

// Empty lines are dropped and carriage returns removed, so CRLF text gives the same lines as LF
// text, each indented by four spaces.
void addIndented(QStringList &lines, const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r'));
}

QString bookingLine(const Appointment &a, const QHash<int, QString> &resources, const QString &heading)
{
    // The line reads: ISO date, start and end as HH:mm, resource name and heading, joined by " |
    // "; an unknown resource gives an empty field.
    return QStringList { a.start.date().toString(Qt::ISODate) + QLatin1Char(' ') + plainTime(a.start)
            + QLatin1Char('-') + plainTime(a.end),
        resources.value(a.resource), heading }
        .join(QStringLiteral(" | "));
}

void addHistory(QStringList &lines, const QList<ChangeRecord> &history, const QHash<int, QString> &resources,
    const std::function<QString(int)> &texts)
{
    if (history.isEmpty())
        return;
    lines << QString() << texts(HistoryText) << QString();
    for (const ChangeRecord &r : history) {
        // Only "insert" and "delete" have their own words; any other operation reads as changed.
        const int done = r.operation == QLatin1String("insert") ? CreatedText
            : r.operation == QLatin1String("delete")            ? DeletedText
                                                                : ChangedText;
        // The row after the change is shown when there is one, otherwise the row before it (a
        // deletion).
        const std::optional<Appointment> row = r.after ? r.appointmentAfter() : r.appointmentBefore();
        QStringList parts { r.localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), texts(done) };
        const QString who = QStringList { r.user, r.workstation }.join(QLatin1Char('@'));
        // The two parts joined give "@" only when both user and workstation are empty, and then
        // the field is left out.
        if (who != QLatin1String("@"))
            parts << who;
        if (row)
            parts << bookingLine(*row, resources, row->heading);
        lines << parts.join(QStringLiteral(" | "));
        if (row)
            addIndented(lines, row->notes);
    }
}

// An FTS5 table rewritten in one piece: the entries of deleted and changed rows, which it
// otherwise keeps until its segments merge, are gone.
void optimizeIndex(QSqlDatabase db, const QString &table)
{
    // Databases without this search table are skipped.
    if (!db.tables().contains(table, Qt::CaseInsensitive))
        return;
    QSqlQuery q(db);
    // Inserting 'optimize' into the table's own hidden column is FTS5's form for the optimize
    // command.
    execOrThrow(q, QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(table));
}

} // namespace

std::optional<CustomerData> readCustomerData(QSqlDatabase db, int id)
{
    CustomerStore store(db);
    const std::optional<Customer> record = store.find(id);
    // There is no data for an id that has no customer row.
    if (!record)
        return std::nullopt;
    CustomerData data { *record, store.bookings(id), {} };
    const QStringList keys = bookingsNaming(db, *record);
    // Bookings that name the customer without being linked to them.
    for (const QString &key : keys) {
        const bool linked = std::any_of(
            data.bookings.cbegin(), data.bookings.cend(), [&](const Appointment &a) { return a.key == key; });
        if (linked)
            continue;
        // Keys found only in the record of changes may have no current booking, and findByKey then
        // adds nothing.
        if (const std::optional<Appointment> named = AppointmentStore(db).findByKey(key))
            data.bookings << *named;
    }
    // stable_sort keeps linked bookings ahead of named ones when two bookings start at the same
    // moment.
    std::stable_sort(data.bookings.begin(), data.bookings.end(),
        [](const Appointment &a, const Appointment &b) { return a.start < b.start; });
    data.history = bookingHistory(db, keys);
    return data;
}

QString customerDataText(QSqlDatabase db, const CustomerData &data, const std::function<QString(int)> &texts)
{
    const QHash<int, QString> resources = resourceNames(db);
    const QHash<int, QString> services = serviceNames(db);
    QStringList lines;
    lines << texts(CustomerText::Customer) << QString();
    const auto field
        = [&](int label, const QString &value) { lines << texts(label) + QStringLiteral(": ") + value; };
    field(CustomerText::Name, data.record.name);
    field(CustomerText::Phone, data.record.phone);
    field(CustomerText::Email, data.record.email);
    // The note's label stands alone and its lines follow, indented; unlike addIndented, empty
    // lines are kept here.
    field(CustomerText::Note, QString());
    for (const QString &line : data.record.note.split(QLatin1Char('\n')))
        lines << QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r'));
    lines << QString() << texts(CustomerText::Bookings) << QString();
    for (const Appointment &a : data.bookings) {
        const BookingDetails details = a.details.value_or(BookingDetails());
        QStringList parts { a.start.date().toString(Qt::ISODate) + QLatin1Char(' ') + plainTime(a.start)
                + QLatin1Char('-') + plainTime(a.end),
            resources.value(a.resource), texts(CustomerText::Booked + int(details.status)) };
        if (details.service)
            parts << services.value(*details.service);
        parts << a.heading;
        lines << parts.join(QStringLiteral(" | "));
        addIndented(lines, a.notes);
    }
    addHistory(lines, data.history, resources, texts);
    // The report always ends with a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

CustomerErasure eraseCustomer(QSqlDatabase db, int id)
{
    const bool sqlite = !isPostgres(db);
    if (sqlite) {
        // From here on this connection overwrites what it deletes, freed pages included.
        QSqlQuery q(db);
        // This is set outside the transaction and stays on for the connection after the erasure.
        execOrThrow(q, QStringLiteral("PRAGMA secure_delete = ON"));
    }
    // The whole erasure lives in the lambda, so each run starts again from the count with a new
    // Transaction.
    const CustomerErasure erased = retryLostTransaction([&] {
        Transaction transaction(db);
        CustomerErasure result;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        execBound(q, QStringLiteral("SELECT COUNT(*) FROM Customers WHERE id = ?"), { id });
        result.found = q.next() && q.value(0).toInt() > 0;
        q.finish();
        // An unknown id returns found = false without committing anything.
        if (!result.found)
            return result;
        // The count above has shown within this transaction that the row is there.
        const Customer record = *CustomerStore(db).find(id);
        // The heading becomes the kind's name, or empty; the text goes.
        QHash<QString, QString> headings;
        // The search runs before the customer is removed, while its name, phone and id are still
        // there to match.
        for (const QString &key : bookingsNaming(db, record)) {
            // The heading becomes the name of the booking's service through BookingDetails, or ''
            // when no service is set.
            execBound(q,
                QStringLiteral(
                    "UPDATE Schedules SET NOTES = '', SUBJECT = COALESCE((SELECT s.NAME FROM Services s "
                    "JOIN BookingDetails d ON d.SERVICE = s.id WHERE d.KEYFIELD = Schedules.KEYFIELD), '') "
                    "WHERE KEYFIELD = ?"),
                { key });
            q.finish();
            // The heading is read back after the update so that the history gets exactly the
            // stored heading. Keys with no current booking get an empty heading and are not
            // counted.
            const std::optional<Appointment> kept = AppointmentStore(db).findByKey(key);
            headings.insert(key, kept ? kept->heading : QString());
            result.bookings += kept ? 1 : 0;
        }
        blankBookingHistory(db, headings);
        // Their repeating bookings go on as anonymous times too: the occurrences made later are
        // made from the series' own heading and text.
        const QString seriesHeading = hasSeriesDetails(db)
            ? QStringLiteral(
                "COALESCE((SELECT s.NAME FROM Services s WHERE s.id = ScheduleSeries.SERVICE), '')")
            : QStringLiteral("''");
        // Series are matched by their own texts and link, which the booking updates above do not
        // touch.
        for (const QString &series : seriesNaming(db, record)) {
            execBound(q,
                QStringLiteral("UPDATE ScheduleSeries SET NOTES = '', SUBJECT = %1 WHERE SERIESKEY = ?")
                    .arg(seriesHeading),
                { series });
            q.finish();
        }
        // The customer row goes last, after every search that needed its name and id.
        CustomerStore(db).remove(id);
        // Index rewriting and the compaction mark happen only on SQLite, inside the same
        // transaction.
        if (sqlite) {
            optimizeIndex(db, QStringLiteral("CustomerSearch"));
            optimizeIndex(db, QStringLiteral("ScheduleSearch"));
            FileCompaction::markDue(db);
        }
        transaction.commit();
        return result;
    });
    return erased;
}
