#pragma once

#include "data/connection.h"
#include "data/texttable.h"
#include "mainmenu.h"
#include "platform/defaultprinter.h"
#include "platform/environment.h"
#include "platform/messages.h"
#include "settings/settingsfile.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class AboutWindow;
class AppointmentChanges;
class AppointmentCommands;
class AppointmentDialog;
class AppointmentListWindow;
class BackupScheduler;
class BannerPanel;
class CalendarCommands;
class ChangeFollower;
class CustomerCommands;
class DayScheduleFeed;
class GridEditing;
class HistoryCommands;
class LiveRefresh;
class LiveReread;
class MonthCalendar;
class NavigationCommands;
class OpeningHoursWindow;
class PlannerData;
class PlannerGrid;
class PreferencesDisplay;
class PrintWindow;
class QGroupBox;
class QPushButton;
class ResourceListModel;
class ResourceLookup;
class ResourceRegisterWindow;
class RightPanel;
class SettingsWindow;
class ViewCommands;
class ViewDisplay;
struct PlannerView;

// The main window: it builds the menu, the button strip, the grid and the right panel, owns the
// data (PlannerData) and the command groups, and connects each control to its command. The
// view it shows is a value (PlannerView) that the commands replace and ViewDisplay shows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const Environment &environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Finds and opens the database and reads what the window starts with. On a failure it
    // shows the start-up message and returns false; the program then ends. So it does when the
    // user, told that the shared folder's database is missing, chooses to quit.
    bool openDatabase();

    // Creates the other windows, in the program's order. They live as long as this one.
    void createWindows();

    QString lookupText(int number) const { return m_texts.lookupText(number); }

    // The display preferences the window runs with. apply() takes a whole new value: at the
    // first showing (read from Mirvo.ini) and after the settings and opening-hours windows.
    const DisplayPreferences &preferences() const;
    void apply(const DisplayPreferences &preferences);
    // The item feed off and on again: the grid reads its appointments anew.
    void rereadGrid();

    // Where "&Udskriv" prints; the system's default printer unless a test says otherwise.
    void setDefaultPrinter(DefaultPrinter printer) { m_defaultPrinter = std::move(printer); }

    const PlannerView &view() const;
    ViewDisplay &display() const { return *m_display; }
    ViewCommands &viewCommands() const { return *m_viewCommands; }
    NavigationCommands &navigation() const { return *m_navigation; }
    LiveRefresh *liveRefresh() const;
    PlannerGrid *grid() const { return m_grid; }
    GridEditing *gridEditing() const { return m_editing.get(); }
    HistoryCommands *history() const { return m_history.get(); }
    CalendarCommands *calendars() const { return m_calendars.get(); }
    DayScheduleFeed *feed() const;
    ResourceListModel *resourceList() const;
    Connection &connection() const;
    // The one way appointments are changed; valid once the database is open.
    AppointmentChanges &appointmentChanges() const;
    QString databasePath() const { return m_databasePath; }
    // The day's copy of the database file; null on a server or with backups turned off.
    BackupScheduler *backups() const { return m_backups.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildBody();
    void selectLanguage();
    void applyStoredPreferences();
    void connectCommands();
    void connectWindowCommands();

    // The one way a control reaches its command: a database error shows in the error box and
    // stops the command there; the program goes on.
    template<typename Sender, typename Signal, typename Command>
    void onSignal(Sender *sender, Signal signal, Command command)
    {
        connect(sender, signal, this, Messages::guard(std::move(command)));
    }

    Environment m_environment;
    TextTable m_texts;
    std::optional<int> m_languageNumber;
    QString m_databasePath;
    bool m_shown = false;

    MainMenu m_menu;
    DefaultPrinter m_defaultPrinter = useSystemDefaultPrinter;

    BannerPanel *m_banner = nullptr;
    QWidget *m_gridArea = nullptr;
    PlannerGrid *m_grid = nullptr;
    RightPanel *m_rightPanel = nullptr;

    ResourceRegisterWindow *m_resourceRegister = nullptr;
    AppointmentListWindow *m_appointmentList = nullptr;
    CustomerCommands *m_customerCommands = nullptr;
    OpeningHoursWindow *m_openingHoursWindow = nullptr;
    SettingsWindow *m_settingsWindow = nullptr;
    PrintWindow *m_printWindow = nullptr;
    AppointmentDialog *m_appointmentDialog = nullptr;
    AboutWindow *m_aboutWindow = nullptr;

    // The data first: the commands that use it go before it.
    std::unique_ptr<PlannerData> m_data;
    std::unique_ptr<ViewDisplay> m_display;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<NavigationCommands> m_navigation;
    std::unique_ptr<AppointmentCommands> m_appointmentCommands;
    std::unique_ptr<LiveReread> m_liveReread;
    std::unique_ptr<PreferencesDisplay> m_preferences;
    std::unique_ptr<ChangeFollower> m_changeFollower;
    std::unique_ptr<GridEditing> m_editing;
    std::unique_ptr<BackupScheduler> m_backups;
    std::unique_ptr<HistoryCommands> m_history;
    std::unique_ptr<CalendarCommands> m_calendars;
};
