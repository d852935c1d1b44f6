/*
 * Carries out repeating-booking commands against the database. Each method builds a SeriesChange
 * through SeriesStore or SeriesRows, and record then stores it in the shared history and announces
 * its first appointment change. Creations and changes run through checked, which gives
 * writeWhenAnswered the SaveCheck's find and confirm. create and edit first compare the row the
 * user read with the stored row and let ask decide on a difference; write does the same row by row
 * for undo and redo. m_today supplies the day for horizons and for "Alle".
 */
#include "serieschanges.h"

#include "appointmenthistory.h"
#include "appointments/writewhenanswered.h"
#include "data/appointmentstore.h"
#include "data/repeatchoice.h"
#include "data/seriesplan.h"
#include "data/seriesrows.h"
#include "data/seriesstore.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/guid.h"

namespace {

// The series as the user left it in the dialog, from the occurrence `link` with `values`: the
// first start moved by as many days as the occurrence was, at the occurrence's new time.
Series changedSeries(
    const Series &old, const OccurrenceLink &link, const Appointment &values, const QString &rrule)
{
    Series s = old;
    // For example, an occurrence of 10 March moved to 12 March gives a shift of 2, so a first
    // start of 3 March becomes 5 March at the new time of day.
    const qint64 shift = link.recurrenceId.date().daysTo(values.start.date());
    s.rule.rrule = rrule;
    s.rule.start = QDateTime(old.rule.start.date().addDays(shift), values.start.time(), Qt::UTC);
    // The changed rule starts with no excluded or changed occurrences of the old one.
    s.rule.exdates.clear();
    s.rule.changed.clear();
    s.length = values.start.secsTo(values.end);
    s.resource = values.resource;
    s.heading = values.heading;
    s.notes = values.notes;
    s.colour = values.colour;
    // Details the dialog shows (customers on) become the series'; without them the series keeps
    // its own.
    if (values.details)
        s.details = values.details;
    return s;
}

void append(SeriesChange &to, const SeriesChange &from)
{
    // Each list of `from` goes after the entries already in `to`, in its own order.
    to.appointments.insert(to.appointments.end(), from.appointments.begin(), from.appointments.end());
    to.series.insert(to.series.end(), from.series.begin(), from.series.end());
    to.links.insert(to.links.end(), from.links.begin(), from.links.end());
}

// The key of the row that now holds the occurrence `id` of the change.
QString rowOf(const SeriesChange &change, const OccurrenceLink &link)
{
    // The first link change that starts from this occurrence and leaves a row gives the new key.
    // Without one, the occurrence keeps its old row key.
    for (const RowChange<OccurrenceLink> &c : change.links) {
        if (c.before && c.before->recurrenceId == link.recurrenceId && c.before->seriesKey == link.seriesKey
            && c.after)
            return c.after->rowKey;
    }
    return link.rowKey;
}

} // namespace

template<typename Write> auto SeriesChanges::checked(const Write &write)
{
    const auto answered = [](const Questions &found, const std::optional<Questions> &accepted) {
        // A write counts as answered when it brings no questions, or exactly the ones the user
        // already accepted.
        return found.isEmpty() || found == accepted;
    };
    return writeWhenAnswered<Questions>(m_check.find, m_check.confirm, answered, write);
}

SeriesChanges::SeriesChanges(QSqlDatabase db, AppointmentHistory *history, Announce announce)
    : m_db(db)
    , m_history(history)
    , m_announce(std::move(announce))
    , m_today([] { return QDate::currentDate(); })
{ }

std::optional<OccurrenceLink> SeriesChanges::occurrenceOf(const QString &rowKey) const
{
    // With the service off or no key, no link is found, so the caller treats the row as a plain
    // appointment.
    if (!m_enabled || rowKey.isEmpty())
        return std::nullopt;
    const std::optional<OccurrenceLink> link = SeriesStore(m_db).occurrenceOf(rowKey);
    if (!link || link->state == OccurrenceState::Deleted)
        return std::nullopt;
    return link;
}

std::optional<Series> SeriesChanges::find(const QString &seriesKey) const
{
    return SeriesStore(m_db).find(seriesKey);
}

void SeriesChanges::describe(
    std::vector<AppointmentItem> &items, const RegionalSettings &regional, const RepeatTexts &texts) const
{
    if (!m_enabled || items.empty())
        return;
    // Collecting the distinct resources and the earliest and latest start lets one query fetch the
    // rules for exactly the shown range.
    QList<int> resources;
    QDateTime from = items.front().start;
    QDateTime to = from;
    for (const AppointmentItem &item : items) {
        if (!resources.contains(item.resource))
            resources << item.resource;
        from = std::min(from, item.start);
        to = std::max(to, item.start);
    }
    const std::map<QString, RecurrenceRule> rules = SeriesRows(m_db).rulesOfRows(resources, from, to);
    // Put in words once per rule: a week shows many occurrences of few rules.
    std::map<std::pair<QString, QDateTime>, QString> described;
    for (AppointmentItem &item : items) {
        const auto found = rules.find(item.key);
        if (found == rules.end())
            continue;
        const RecurrenceRule &rule = found->second;
        auto text = described.find({ rule.rrule, rule.start });
        if (text == described.end()) {
            const std::optional<RepeatChoice> choice = choiceFromRule(rule.rrule, rule.start);
            // A rule the dialog cannot show (read from a calendar file) is shown as it is kept.
            text = described
                       .emplace(std::make_pair(rule.rrule, rule.start),
                           choice ? describeRepeat(*choice, rule.start.date(), regional, texts) : rule.rrule)
                       .first;
        }
        // Items with no rule keep their repeat text as it was.
        item.repeat = text->second;
    }
}

std::optional<QString> SeriesChanges::create(const Appointment &first, const QString &rrule,
    const std::optional<Appointment> &read, const ConflictQuestion &ask)
{
    QString existingKey;
    if (read) {
        const StoredRow found = compareStored(*read, AppointmentStore(m_db).findByKey(read->key));
        // When the user keeps the other workstation's version, an empty change is announced and
        // nothing is written.
        if (found != StoredRow::AsRead && ask(found) == ConflictChoice::Theirs) {
            m_announce({});
            return std::nullopt;
        }
        // A row deleted since it was read is not reused; the series then makes a new row for its
        // first occurrence.
        if (found != StoredRow::Deleted)
            existingKey = read->key;
    }
    Series series;
    series.rule.rrule = rrule;
    series.rule.start = first.start;
    series.length = first.start.secsTo(first.end);
    series.resource = first.resource;
    series.heading = first.heading;
    series.notes = first.notes;
    series.colour = first.colour;
    series.details = first.details;
    const ChangeContext context
        = ChangeContext::of(existingKey.isEmpty() ? ChangeCommands::create : ChangeCommands::edit);
    SeriesStore store(m_db, context);
    const SeriesChange change = checked([&](const SeriesStore::Check &check) {
        store.setCheck(check);
        return store.create(
            series, m_today(), existingKey.isEmpty() ? std::nullopt : std::optional<QString>(existingKey));
    });
    QString key = existingKey;
    // With no reused row, the key is the first row that the change creates.
    for (const RowChange<OccurrenceLink> &link : change.links) {
        if (key.isEmpty() && link.after && !link.after->rowKey.isEmpty())
            key = link.after->rowKey;
    }
    record(change, key);
    return key;
}

std::optional<QString> SeriesChanges::edit(const OccurrenceLink &link, SeriesScope scope,
    const Appointment &read, const Appointment &values, const QString &rrule, const ConflictQuestion &ask)
{
    const StoredRow found = compareStored(read, AppointmentStore(m_db).findByKey(read.key));
    if (found != StoredRow::AsRead && ask(found) == ConflictChoice::Theirs) {
        m_announce({});
        return std::nullopt;
    }
    const ChangeContext context = ChangeContext::of(ChangeCommands::edit);
    SeriesStore store(m_db, context);
    const SeriesChange change = checked([&](const SeriesStore::Check &check) {
        store.setCheck(check);
        // Only this occurrence changes, so the rule text is not used.
        if (scope == SeriesScope::OnlyThis)
            return store.changeOne(link.seriesKey, link.recurrenceId, values);
        if (rrule.isEmpty()) {
            // "Ingen" from here on: the series ends with this occurrence, which keeps the values.
            Transaction transaction(m_db, context);
            SeriesRows rows(m_db);
            const std::optional<Series> series = rows.findSeries(link.seriesKey);
            if (!series)
                throw MirvoError(QStringLiteral("The repeating booking %1 is gone").arg(link.seriesKey));
            const SeriesState state = rows.state(*series);
            // For example, an occurrence on 10 March deletes every occurrence from 11 March 00:00
            // UTC on, and the occurrence itself then takes the values.
            const QDateTime from(link.recurrenceId.date().addDays(1), QTime(0, 0), Qt::UTC);
            SeriesChange ended = planDeleteFrom(state, from);
            append(ended, planChangeOne(state, link.recurrenceId, values, [] { return newGuid(); }));
            // The check sees the deletion and the change together, inside the same transaction as
            // the write.
            check(ended);
            rows.apply(ended);
            transaction.commit();
            return ended;
        }
        const std::optional<Series> old = SeriesRows(m_db).findSeries(link.seriesKey);
        if (!old)
            throw MirvoError(QStringLiteral("The repeating booking %1 is gone").arg(link.seriesKey));
        const Series next = changedSeries(*old, link, values, rrule);
        // "Alle" passes today, so occurrences before it stay; "Denne og fremtidige" splits the
        // series at the occurrence.
        return scope == SeriesScope::All
            ? store.changeAll(link.seriesKey, next, m_today(), link.recurrenceId)
            : store.changeFollowing(link.seriesKey, link.recurrenceId, next, m_today());
    });
    // The change may have moved the occurrence to another row, so its key is looked up in the link
    // changes.
    const QString key = rowOf(change, link);
    record(change, key);
    return key;
}

void SeriesChanges::remove(const OccurrenceLink &link, SeriesScope scope)
{
    SeriesStore store(m_db, ChangeContext::of(ChangeCommands::remove));
    SeriesChange change;
    switch (scope) {
    case SeriesScope::OnlyThis:
        change = store.deleteOne(link.seriesKey, link.recurrenceId);
        break;
    case SeriesScope::ThisAndFollowing:
        change = store.deleteFollowing(link.seriesKey, link.recurrenceId);
        break;
    case SeriesScope::All:
        // "Alle" deletes from today's midnight UTC, so earlier occurrences stay. Deletions are not
        // passed through the save check.
        change = store.deleteFollowing(link.seriesKey, QDateTime(m_today(), QTime(0, 0), Qt::UTC));
        break;
    }
    record(change, link.rowKey);
}

bool SeriesChanges::write(
    const SeriesChange &change, const ConflictQuestion &ask, const ChangeContext &context)
{
    SeriesChange adjusted = change;
    adjusted.appointments.clear();
    bool conflict = false;
    const AppointmentStore store(m_db);
    // A row that no longer matches the change's before, or that exists where the change expected
    // none, marks a conflict. Its before is replaced by the stored row, so the write starts from
    // what is there now.
    for (AppointmentChange c : change.appointments) {
        const std::optional<Appointment> stored = store.findByKey(c.key());
        const bool asFound = c.before ? compareStored(*c.before, stored) == StoredRow::AsRead : !stored;
        if (!asFound) {
            conflict = true;
            c.before = stored;
        }
        // Changes that become empty after that replacement are dropped.
        if (!c.isEmpty())
            adjusted.appointments.push_back(c);
    }
    // When the user keeps the other version, nothing is written or announced.
    if (conflict && ask(StoredRow::Changed) == ConflictChoice::Theirs)
        return false;
    checked([&](const SeriesStore::Check &check) {
        // The transaction lives inside the lambda, so each run of the write opens its own.
        Transaction transaction(m_db, context);
        check(adjusted);
        SeriesRows(m_db).apply(adjusted);
        transaction.commit();
        return true;
    });
    // The step is announced but not recorded in the history.
    m_announce(adjusted.appointments.empty() ? AppointmentChange {} : adjusted.appointments.front());
    return true;
}

void SeriesChanges::record(const SeriesChange &change, const QString &key)
{
    // An empty change is neither recorded nor announced.
    if (change.isEmpty())
        return;
    m_history->recordSeries(change, key);
    m_announce(change.appointments.empty() ? AppointmentChange {} : change.appointments.front());
}
