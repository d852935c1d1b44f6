/*
 * Holds the database connection and the objects built on it. The constructor makes only the grid's
 * feed. open() then builds the change services, the resource store and the resource list, and
 * hands the database to the feed, so the accessors of those objects need open() first. Each other
 * method takes the database from the connection at the time of the call and passes it to a store,
 * a model or a free function, making a fresh object on each call rather than keeping one.
 */
#include "plannerdata.h"

#include "admin/historymodel.h"
#include "admin/resourcechanges.h"
#include "appointments/appointmentchanges.h"
#include "appointments/registerchanges.h"
#include "data/appointmentlistmodel.h"
#include "data/caldav/calendarpublisher.h"
#include "data/caldav/publishstore.h"
#include "data/calendartexts.h"
#include "data/changewatcher.h"
#include "data/customertables.h"
#include "data/ical/calendarexport.h"
#include "data/ical/calendarimport.h"
#include "data/ical/icalwriter.h"
#include "data/openinghoursrow.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "data/searchindex.h"
#include "data/seriesstore.h"
#include "data/seriestables.h"
#include "platform/errors.h"
#include "schedule/dayschedulefeed.h"

PlannerData::PlannerData(PlannerGrid *grid)
    : m_feed(std::make_unique<DayScheduleFeed>(grid))
{
    m_feed->setObjectName(QStringLiteral("dbDayScr"));
}

// Defaulted here, where the held types are complete, so that the unique pointers can delete them;
// members go in reverse order of declaration, so the connection goes last.
PlannerData::~PlannerData() = default;

void PlannerData::open()
{
    const QSqlDatabase db = m_connection.database();
    m_appointmentChanges = std::make_unique<AppointmentChanges>(db);
    m_resourceChanges = std::make_unique<ResourceChanges>(db);
    // Built after the appointment service, because it is handed that service's pointer.
    m_registerChanges = std::make_unique<RegisterChanges>(db, m_appointmentChanges.get());
    // Compaction runs before the resource objects and the feed get the database. Its failure is
    // caught, so opening still finishes.
    try {
        // An erasure's compaction that a closed program never finished runs now.
        m_registerChanges->compactIfDue();
    } catch (const MirvoError &) {
        // The mark stays; the next start or erasure compacts the file.
    }
    m_resources = std::make_unique<ResourceStore>(db);
    m_resourceList = std::make_unique<ResourceListModel>(db);
    // Handed over last, once the other objects exist.
    m_feed->setDatabase(db);
}

std::unique_ptr<AppointmentListModel> PlannerData::makeAppointmentList(const RegionalSettings &regional) const
{
    return std::make_unique<AppointmentListModel>(m_connection.database(), regional);
}

std::unique_ptr<HistoryModel> PlannerData::makeHistory(
    const RegionalSettings &regional, const TextLookup &texts) const
{
    return std::make_unique<HistoryModel>(m_connection.database(), regional, texts);
}

qint64 PlannerData::exportCalendar(const ExportFilter &filter, QIODevice &out) const
{
    return ::exportCalendar(
        m_connection.database(), filter, out, machineZoneId(), QDateTime::currentDateTimeUtc());
}

ImportPlan PlannerData::planCalendarImport(const QByteArray &file, const ImportOptions &options) const
{
    return planImport(m_connection.database(), file, options);
}

void PlannerData::preparePublishing() const
{
    PublishStore(m_connection.database()).ensure();
}

std::unique_ptr<CalendarPublisher> PlannerData::makePublisher(const PublishTarget &target) const
{
    return std::make_unique<CalendarPublisher>(m_connection.database(), target, machineZoneId());
}

QString PlannerData::publishState(const RegionalSettings &regional, const TextLookup &texts) const
{
    const PublishStore store(m_connection.database());
    // A missing store gives an empty string; a stored error takes precedence over the time of the
    // last send.
    if (!store.isPresent())
        return QString();
    const PublishStore::State state = store.state();
    if (!state.error.isEmpty())
        return state.error;
    if (!state.lastSentUtc.isValid())
        return texts(CalendarText::NotSentYet);
    // The last send is stored in UTC and shown as the local clock time in the regional short
    // format.
    return texts(CalendarText::LastSent)
        .arg(regional.formatShortTime(state.lastSentUtc.toLocalTime().time()));
}

OpeningHoursRow PlannerData::openingHours() const
{
    return OpeningHoursRow(m_connection.database());
}

TextTable PlannerData::readTexts(std::optional<int> language) const
{
    TextTable texts;
    texts.open(m_connection.database(), language);
    return texts;
}

std::unique_ptr<ChangeWatcher> PlannerData::watchChanges() const
{
    return ChangeWatcher::forDatabase(m_connection.database());
}

void PlannerData::ensureSearchIndex() const
{
    ::ensureSearchIndex(m_connection.database());
}

BookingNeighbours PlannerData::readBookingNeighbours(const Appointment &booking, bool withDetails) const
{
    return ::readBookingNeighbours(m_connection.database(), booking, withDetails);
}

bool PlannerData::prepareCustomers() const
{
    // Ensuring may still leave the tables absent, so the result comes from a fresh check and not
    // from the ensure call.
    ensureCustomerTables(m_connection.database());
    return hasCustomerTables(m_connection.database());
}

void PlannerData::prepareSeriesDetails() const
{
    ensureSeriesDetails(m_connection.database());
}

bool PlannerData::prepareRepeatingBookings(const QDate &today) const
{
    QSqlDatabase db = m_connection.database();
    ensureSeriesTables(db);
    // Missing tables return false before any occurrence is made.
    if (!hasSeriesTables(db))
        return false;
    try {
        // Only the extension's failure is caught; a failure to make or check the tables above
        // propagates to the caller.
        SeriesStore(db).extend(today);
    } catch (const MirvoError &) {
        // The occurrences reach two years ahead: a day missed is made up by the next start.
    }
    return true;
}

ResourceFacts PlannerData::readResourceFacts() const
{
    // The bounds are read first, so a database error returns no partial facts; the count and the
    // flag come from the list as last read.
    const ResourceBounds bounds = m_resources->bounds();
    ResourceFacts facts = listedResourceFacts();
    facts.lowestResource = bounds.lowestResource;
    facts.highestResource = bounds.highestResource;
    return facts;
}

ResourceFacts PlannerData::listedResourceFacts() const
{
    ResourceFacts facts;
    facts.count = m_resourceList->count();
    // A row below 0 means resource number 0 is not in the list.
    facts.hasSystemResource = m_resourceList->rowOfResourceNumber(0) >= 0;
    return facts;
}
