/*
 * Pushes one set of display preferences into the grid, the banner buttons, the live reread and the
 * feature windows. apply() stores the set and adjusts the grid's rows, scale and widths and the
 * buttons' visibility. It then sets the opt-in features, preparing database tables only for those
 * that are turned on, and ends by laying out the time rows with the opening hours it loaded. Any
 * feature window left null by setFeatureWindows() is skipped.
 */
#include "preferencesdisplay.h"

#include "appointments/appointmentchanges.h"
#include "appointments/appointmentlistwindow.h"
#include "appointments/serieschanges.h"
#include "bannerpanel.h"
#include "calendarcommands.h"
#include "customercommands.h"
#include "gridediting.h"
#include "historycommands.h"
#include "livereread.h"
#include "plannerdata.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/plannergrid.h"

#include <QPushButton>
#include <QToolButton>

PreferencesDisplay::PreferencesDisplay(PlannerGrid *grid, const BannerPanel &bar, LiveReread &liveReread,
    const PlannerData &data, std::function<QDate()> today)
    : m_grid(grid)
    , m_bar(bar)
    , m_liveReread(liveReread)
    , m_data(data)
    , m_today(std::move(today))
{ }

void PreferencesDisplay::setFeatureWindows(AppointmentListWindow *list, GridEditing *editing,
    HistoryCommands *history, CustomerCommands *customers, CalendarCommands *calendars)
{
    m_calendars = calendars;
    m_list = list;
    m_editing = editing;
    m_history = history;
    m_customers = customers;
}

void PreferencesDisplay::apply(const DisplayPreferences &preferences)
{
    // Stored first, because applyTimeLayout() at the end reads the time unit and the slots from
    // this copy.
    m_preferences = preferences;
    // The time layout leaves the rows alone under a time unit it does not know: they are then
    // Start and Stop counted as rows.
    if (rowsPerSlot(preferences.timeUnit) == 0) {
        TimeLayout rows = m_grid->model().timeLayout();
        rows.displayStart = preferences.provisionalStartRow;
        rows.displayEnd = preferences.provisionalStopRow;
        m_grid->setTimeLayout(rows);
    }
    m_grid->setDisplayScale(preferences.cellHeight);
    // Widths of 0 (automatic widths) share the grid's width among the columns.
    if (preferences.cellWidth != m_grid->model().fixedColumnWidth()
        || preferences.zoomWidth != m_grid->model().zoomedColumnWidth()) {
        m_grid->setFixedColumnWidth(preferences.cellWidth);
        m_grid->setZoomedColumnWidth(preferences.zoomWidth);
    }
    m_bar.zoomButton()->setVisible(!preferences.autoWidth);
    m_bar.unzoomButton()->setVisible(!preferences.autoWidth);
    m_bar.rereadButton()->setVisible(preferences.multiUser);
    m_liveReread.setOn(liveUpdatesOn(preferences.multiUser, preferences.autoRefresh));

    const ExtraFeatures &extras = preferences.extras;
    if (extras.findList)
        m_data.ensureSearchIndex();
    SeriesChanges &series = m_data.appointmentChanges().series();
    series.setToday(m_today);
    // The && means the tables of repeating bookings are made only when repeat is on; the
    // occurrences are then dated by the today function.
    series.setEnabled(extras.repeat && m_data.prepareRepeatingBookings(m_today()));
    m_grid->setNowLineShown(extras.nowLine);
    if (m_list)
        m_list->setFindEnabled(extras.findList);
    if (m_editing)
        m_editing->setEnabled(extras.dragEdit);
    if (m_history)
        m_history->setEnabled(extras.history);
    if (m_calendars)
        m_calendars->setEnabled(extras.calendars);

    // Loaded before the customer step, which is handed the same opening hours.
    m_openingHours = loadOpeningHours(m_openingTimes, preferences.useOpeningHours);
    if (m_customers) {
        const bool customers = extras.customers && m_data.prepareCustomers();
        // Series details are prepared only when customers and repeating bookings are both on.
        if (customers && series.isEnabled())
            m_data.prepareSeriesDetails();
        m_customers->setEnabled(customers, extras.warnings, m_openingHours);
        // The feed reads the booking details only when the feature is on and the customer tables
        // are there.
        m_data.feed()->setReadsBookingDetails(customers);
        if (m_list)
            m_list->setCustomersShown(customers);
    }
    applyTimeLayout();
}

void PreferencesDisplay::applyTimeLayout()
{
    m_grid->applyTimeLayout(
        TimeSettings { m_preferences.timeUnit, m_preferences.startSlot, m_preferences.stopSlot },
        m_openingHours);
}
