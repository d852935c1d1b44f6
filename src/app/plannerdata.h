#pragma once

#include "appointments/conflictquestion.h"
#include "data/bookingneighbours.h"
#include "data/connection.h"
#include "data/texttable.h"
#include "platform/regionalsettings.h"
#include "schedule/plannerview.h"

#include <memory>

class AppointmentChanges;
class CalendarPublisher;
class QIODevice;
struct ExportFilter;
struct ImportOptions;
struct ImportPlan;
struct PublishTarget;
class AppointmentListModel;
class ChangeWatcher;
class DayScheduleFeed;
class HistoryModel;
class OpeningHoursRow;
class PlannerGrid;
class RegisterChanges;
class ResourceChanges;
class ResourceListModel;
class ResourceStore;

// The connection and every object of the main window that works on it: the change
// services, the resource list behind the picker, and the grid's item feed. Windows and
// commands get these, never the connection's database itself. The connection goes last,
// after everything that holds it.
class PlannerData
{
public:
    // The feed fills `grid`; it reads nothing until the connection is open and the data made.
    explicit PlannerData(PlannerGrid *grid);
    ~PlannerData();
    PlannerData(const PlannerData &) = delete;
    PlannerData &operator=(const PlannerData &) = delete;

    Connection &connection() { return m_connection; }
    const Connection &connection() const { return m_connection; }

    // Makes the services and the resource list on the open connection and gives it to the feed.
    void open();

    // The one way appointments and resources are changed.
    AppointmentChanges &appointmentChanges() const { return *m_appointmentChanges; }
    ResourceChanges &resourceChanges() const { return *m_resourceChanges; }
    RegisterChanges &registerChanges() const { return *m_registerChanges; }
    ResourceListModel *resourceList() const { return m_resourceList.get(); }
    DayScheduleFeed *feed() const { return m_feed.get(); }

    // The appointment list's rows, for the window that shows them.
    std::unique_ptr<AppointmentListModel> makeAppointmentList(const RegionalSettings &regional) const;
    // The record of changes, for the history window.
    std::unique_ptr<HistoryModel> makeHistory(
        const RegionalSettings &regional, const TextLookup &texts) const;
    OpeningHoursRow openingHours() const;
    // The interface texts of `language` (throws MirvoError).
    TextTable readTexts(std::optional<int> language) const;
    // A watcher of other workstations' changes (throws MirvoError when the database refuses).
    std::unique_ptr<ChangeWatcher> watchChanges() const;
    // Adds the indexes the appointment search uses where they are missing (throws MirvoError).
    void ensureSearchIndex() const;
    // Makes the tables of repeating bookings where they are missing (throws MirvoError) and
    // makes the occurrences due by `today`; a failed extension waits for the next start, since
    // the occurrences already reach two years ahead. Returns whether the tables are there.
    bool prepareRepeatingBookings(const QDate &today) const;
    // Makes the tables of customers, kinds of booking and statuses where they are missing; true
    // when they are there (throws MirvoError when the catalogue cannot be read).
    bool prepareCustomers() const;
    // With both on: lets repeating bookings keep their customer, kind and status where they
    // cannot yet; a database that refuses leaves each occurrence's own (throws MirvoError as
    // the others do).
    void prepareSeriesDetails() const;

    // What a save of `booking` is checked against (throws MirvoError).
    BookingNeighbours readBookingNeighbours(const Appointment &booking, bool withDetails) const;

    // The bookings in `filter` as an iCalendar file, in the machine's zone; returns how many
    // events were written (throws MirvoError).
    qint64 exportCalendar(const ExportFilter &filter, QIODevice &out) const;
    // What importing `file` would do, read but not written (throws MirvoError, CalendarFileError).
    ImportPlan planCalendarImport(const QByteArray &file, const ImportOptions &options) const;
    // Makes the tables of publishing to a CalDAV server where they are missing (throws MirvoError).
    void preparePublishing() const;
    // A sender of the bookings to `target`, on this connection.
    std::unique_ptr<CalendarPublisher> makePublisher(const PublishTarget &target) const;
    // "Sidst sendt 10:42" or the server's last error, from the database, so that every copy
    // shows how the copy that sends is doing; empty before publishing was turned on.
    QString publishState(const RegionalSettings &regional, const TextLookup &texts) const;

    // What the view commands need of the resources: the bounds are read from the database
    // (throws MirvoError), the count from the resource list as last read.
    ResourceFacts readResourceFacts() const;
    // The same from the resource list alone, without the bounds; reads nothing.
    ResourceFacts listedResourceFacts() const;

private:
    Connection m_connection;
    std::unique_ptr<AppointmentChanges> m_appointmentChanges;
    std::unique_ptr<ResourceChanges> m_resourceChanges;
    std::unique_ptr<RegisterChanges> m_registerChanges;
    std::unique_ptr<ResourceStore> m_resources; // read only: the bounds
    std::unique_ptr<ResourceListModel> m_resourceList;
    std::unique_ptr<DayScheduleFeed> m_feed;
};
