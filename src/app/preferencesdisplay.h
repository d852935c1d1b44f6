#pragma once

#include "schedule/openinghours.h"
#include "settings/settingsfile.h"

#include <QDate>
#include <QStringList>
#include <functional>

class AppointmentListWindow;
class BannerPanel;
class CalendarCommands;
class CustomerCommands;
class GridEditing;
class HistoryCommands;
class LiveReread;
class PlannerData;
class PlannerGrid;

// Shows the display preferences: the grid's rows, row height and column widths, the opening-
// hours shading, the zoom and refresh buttons, the live updates of shared use and the opt-in
// features. It holds the one value the window runs with; apply() takes a whole new one, and
// changes only what it changes, so that applying the same again leaves the grid's zoom, its
// selection and the live updates as they are.
class PreferencesDisplay
{
public:
    // `today` dates the occurrences of repeating bookings made when they are turned on.
    PreferencesDisplay(PlannerGrid *grid, const BannerPanel &bar, LiveReread &liveReread,
        const PlannerData &data, std::function<QDate()> today);

    // The windows that follow the opt-in features, once they exist.
    void setFeatureWindows(AppointmentListWindow *list, GridEditing *editing, HistoryCommands *history,
        CustomerCommands *customers, CalendarCommands *calendars);

    const DisplayPreferences &preferences() const { return m_preferences; }
    // The fourteen stored opening hours, Monday's opening time first, which the next apply()
    // shades by.
    void setOpeningTimes(const QStringList &times) { m_openingTimes = times; }

    // Throws MirvoError where the database refuses (the live updates, the search index, the
    // tables of repeating bookings and of publishing); what came before stays applied.
    void apply(const DisplayPreferences &preferences);
    // The grid's rows and shading for the columns it shows now.
    void applyTimeLayout();

private:
    PlannerGrid *m_grid;
    const BannerPanel &m_bar;
    LiveReread &m_liveReread;
    const PlannerData &m_data;
    std::function<QDate()> m_today;
    AppointmentListWindow *m_list = nullptr;
    GridEditing *m_editing = nullptr;
    HistoryCommands *m_history = nullptr;
    CalendarCommands *m_calendars = nullptr;
    CustomerCommands *m_customers = nullptr;

    DisplayPreferences m_preferences;
    QStringList m_openingTimes;
    OpeningHours m_openingHours;
};
