#pragma once

#include <QString>
#include <functional>

class MonthCalendar;
class PlannerData;
class QComboBox;
class QDate;
class ResourceRegisterWindow;
class ViewDisplay;
struct ResourceCheck;

// Moving through dates and resources: the three calendars, the grid's day buttons, the
// resource picker with its paging buttons, and what follows a change of the resource register.
class NavigationCommands
{
public:
    struct Calendars
    {
        MonthCalendar *first;
        MonthCalendar *second;
        MonthCalendar *third;
    };

    // `afterDayStep` runs once a day step of the grid's heading buttons is shown.
    NavigationCommands(ViewDisplay &display, PlannerData &data, Calendars calendars, QComboBox *picker,
        std::function<void()> afterDayStep);

    void setResourceRegister(ResourceRegisterWindow *resourceRegister)
    {
        m_resourceRegister = resourceRegister;
    }

    // The calendars: a picked day moves the grid and marks the day on that calendar only; the
    // first calendar's months lead the other two.
    void pickDay(MonthCalendar *calendar, const QDate &date);
    void followFirstCalendar(int year, int month);
    // Today picked in the first calendar, which shows its month with the two after it.
    void showToday(const QDate &today);
    // The grid's heading buttons ask for the first day `days` days on.
    void dayStepped(int days);

    // Shows `date` and, where the resource is not in view, brings it in: the paging buttons'
    // pages where the grid has resource columns, the picker where it has none.
    void showInView(int resource, const QDate &date);

    void previousResources();
    void nextResources();

    // The picker shows `resourceNumber` and, when the name it shows changes, the grid shows
    // that resource alone; returns whether it did.
    bool setPickerValue(int resourceNumber);
    // After the resource list was read anew: the picker keeps the resource it showed.
    void restorePicker();
    int pickedResource() const { return m_pickerResourceNumber; }

    // The check that resource 0 exists, and the steps after the resource register deleted or
    // renamed a resource.
    void checkSystemResource();
    void resourceDeleted();
    void systemResourceRenamed();
    void openResourceRegister();

private:
    // The first calendar on the date (the other two follow), picked, and the grid on it.
    void goToDate(const QDate &date);
    bool showPickedResource();
    void apply(const ResourceCheck &check);

    ViewDisplay &m_display;
    PlannerData &m_data;
    Calendars m_calendars;
    QComboBox *m_picker;
    std::function<void()> m_afterDayStep;
    ResourceRegisterWindow *m_resourceRegister = nullptr;
    int m_pickerResourceNumber = 0;
    QString m_pickerText; // the name the picker showed when it last reported a change
};
