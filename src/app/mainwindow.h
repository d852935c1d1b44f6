#pragma once

#include "admin/displaysettingstarget.h"
#include "admin/openinghourstarget.h"
#include "admin/resourceregistertarget.h"
#include "data/connection.h"
#include "data/texttable.h"
#include "mainmenu.h"
#include "menuticks.h"
#include "platform/defaultprinter.h"
#include "platform/environment.h"
#include "schedule/openinghours.h"
#include "settings/settingsfile.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

struct Appointment;
class ResourceWindow;
class AppointmentStore;
class BannerPanel;
class LiveRefresh;
class DayScheduleFeed;
class PlannerGrid;
class ResourceListModel;
class ResourceStore;
class AppointmentDialog;
class MonthCalendar;
class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class RightPanel;
class AboutWindow;
class AppointmentListWindow;
class OpeningHoursWindow;
class SettingsWindow;
class ResourceRegisterWindow;
class PrintWindow;

// The main window: it owns the connection and the data objects, the grid, the calendars and
// the resource picker; every other window works through it.
class MainWindow : public QMainWindow,
                   public DisplaySettingsTarget,
                   public OpeningHoursTarget,
                   public ResourceRegisterTarget
{
    Q_OBJECT

public:
    explicit MainWindow(const Environment &environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Finds and opens the database and reads what the window starts with. On a failure it
    // shows the start-up message and returns false; the program then ends.
    bool openDatabase();

    // Creates the other windows, in the program's order. They live as long as this one.
    void createWindows();

    // State shared with the other windows.
    QString m_languageCode;
    bool m_useOpeningHours = false;
    int m_timeUnit = 30;
    int m_startSlot = 16;
    int m_stopSlot = 47;
    QStringList m_timeList;

    QString lookupText(int number) const { return m_texts.lookupText(number); }

    // Routines of the view shared with the other windows.
    int shownResourceCount() const;
    void setResourceControlsEnabled(bool enable);
    void resetResourceWindow(int n);
    struct ResourceBounds
    {
        int lowestResource, highestResource, firstResource, lastResource;
    };
    ResourceBounds readResourceBounds() const;
    void applyResourceCount(const QString &itemName);
    void rebuildResourceMap();
    void checkSystemResource();
    void loadOpeningHours() override;
    void applyTimeLayout() override;
    void rereadGrid() override;

    // What the settings and opening-hours windows change as they close.
    void setTimeUnit(int minutes) override { m_timeUnit = minutes; }
    void setDisplayScale(int pixels) override;
    void setStartSlot(int slot) override { m_startSlot = slot; }
    void setStopSlot(int slot) override { m_stopSlot = slot; }
    void setZoomButtonsVisible(bool visible) override;
    void setColumnWidths(int positionWidth, int positionZoomWidth) override;
    void setRefreshButtonVisible(bool visible) override;
    void setUseOpeningHours(bool on) override { m_useOpeningHours = on; }
    void setAutoRefresh(bool on) override;
    void setExtraFeatures(const ExtraFeatures &extras) override;
    const ExtraFeatures &extraFeatures() const { return m_extras; }

    // Other workstations' changes: the resources and the grid read anew, keeping the user's
    // place. Runs by itself in shared use (LiveRefresh) whenever nothing stands in its way.
    void liveReread();
    bool canLiveReread() const;
    LiveRefresh *liveRefresh() const { return m_liveRefresh; }

    // What the resource register asks after a deletion and after a rename.
    void resourceDeleted() override;
    void systemResourceRenamed() override;

    // Menu commands and buttons.
    void showDaysWithoutResources();
    void showDaysPerResource();
    void showResourcesPerDay();
    void setDayCount(QAction *item);
    void setResourceCount(QAction *item);
    void zoomSelectedColumn();
    void unzoomSelectedColumn();
    void rereadAppointments();
    void createOrEditAppointment();
    void deleteAppointment();
    void editAppointment(const QString &key);
    void openAppointmentList();
    // Brings an appointment into the grid and selects it: its date, and its resource's page.
    void showAppointment(const Appointment &appointment);
    void openOpeningHours();
    void printSchedule();
    void openResourceRegister();

    // Where "&Udskriv" prints; the system's default printer unless a test says otherwise.
    void setDefaultPrinter(DefaultPrinter printer) { m_defaultPrinter = std::move(printer); }
    void showDay(const QDate &date);
    void followFirstCalendar(int year, int month);
    void markPickedCalendar(MonthCalendar *calendar);
    void dayStepped();
    void previousResources();
    void nextResources();
    void showPickedResource();

    const MenuTicks &menuTicks() const { return m_ticks; }
    PlannerGrid *grid() const { return m_grid; }
    DayScheduleFeed *feed() const { return m_feed; }
    ResourceWindow *resourceWindow() const { return m_resourceWindow; }
    ResourceListModel *resourceList() const { return m_resourceList; }
    const OpeningHours &openingHours() const { return m_openingHours; }
    const Environment &environment() const { return m_environment; }
    Connection &connection() { return m_connection; }
    QString databasePath() const { return m_databasePath; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTopBar();
    void buildBody();
    void selectLanguage();
    void applyPreferences();
    void placeZoomButtons(int width);
    void connectCommands();
    void setTicks(const MenuTicks &ticks);
    void followResourceWindow();
    void setPickerValue(int resourceNumber);
    void restorePicker();

    Environment m_environment;
    Connection m_connection;
    TextTable m_texts;
    std::optional<int> m_languageNumber;
    QString m_databasePath;
    bool m_shown = false;

    MainMenu m_menu;
    MenuTicks m_ticks;
    OpeningHours m_openingHours;
    ExtraFeatures m_extras;
    DefaultPrinter m_defaultPrinter = useSystemDefaultPrinter;
    int m_pickerResourceNumber = 0;
    QString m_pickerText; // the name the picker showed when it last reported a change
    LiveRefresh *m_liveRefresh = nullptr;

    ResourceWindow *m_resourceWindow = nullptr;
    ResourceListModel *m_resourceList = nullptr;
    std::unique_ptr<AppointmentStore> m_appointments;
    std::unique_ptr<ResourceStore> m_resources;

    BannerPanel *m_banner = nullptr;
    QPushButton *m_createEditButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_rereadButton = nullptr;
    QToolButton *m_zoomButton = nullptr;
    QToolButton *m_unzoomButton = nullptr;
    QWidget *m_gridArea = nullptr;
    PlannerGrid *m_grid = nullptr;
    DayScheduleFeed *m_feed = nullptr;
    RightPanel *m_rightPanel = nullptr;
    MonthCalendar *m_calendar1 = nullptr;
    MonthCalendar *m_calendar2 = nullptr;
    MonthCalendar *m_calendar3 = nullptr;
    QGroupBox *m_resourceGroup = nullptr;
    QComboBox *m_resourcePicker = nullptr;
    QPushButton *m_previousResourcesButton = nullptr;
    QPushButton *m_nextResourcesButton = nullptr;

    ResourceRegisterWindow *m_resourceRegister = nullptr;
    AppointmentListWindow *m_appointmentList = nullptr;
    OpeningHoursWindow *m_openingHoursWindow = nullptr;
    SettingsWindow *m_settingsWindow = nullptr;
    PrintWindow *m_printWindow = nullptr;
    AppointmentDialog *m_appointmentDialog = nullptr;
    AboutWindow *m_aboutWindow = nullptr;
};
