/*
 * Builds the planner's main window and runs its start-up in steps that must come in order. The
 * constructor lays out the banner above the grid and the right panel, and creates the data with
 * the display, view, navigation, live-reread and preferences objects. openDatabase() then picks
 * the language, opens the database file or server, reads the texts and wires the grid and panel
 * controls. createWindows() builds the dialogs and the remaining command groups and wires them,
 * and the first showEvent() applies texts and stored preferences. Each step uses objects the one
 * before it made, and controls reach their commands through onSignal().
 */
#include "mainwindow.h"

#include "admin/aboutwindow.h"
#include "admin/openinghourswindow.h"
#include "admin/printwindow.h"
#include "admin/resourceregisterwindow.h"
#include "admin/settingswindow.h"
#include "app/texts/interfacetexts.h"
#include "app/texts/language.h"
#include "app/texts/qttranslations.h"
#include "appointmentcommands.h"
#include "appointments/appointmentchanges.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentlistwindow.h"
#include "appointments/resourcelookup.h"
#include "bannerpanel.h"
#include "calendarcommands.h"
#include "changefollower.h"
#include "customercommands.h"
#include "dailybackups.h"
#include "data/appointmentlistmodel.h"
#include "data/backup/backupscheduler.h"
#include "data/connectiontexts.h"
#include "data/resourcelistmodel.h"
#include "databaselocation.h"
#include "gridediting.h"
#include "historycommands.h"
#include "livereread.h"
#include "localdatabasequestion.h"
#include "navigationcommands.h"
#include "plannerdata.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/untitledwindow.h"
#include "platform/windowplacement.h"
#include "preferencesdisplay.h"
#include "rightpanel.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/viewrules.h"
#include "scheduleprint.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "viewcommands.h"
#include "viewdisplay.h"
#include "waitindicator.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "There is no default printer. ..." in the interface language.
constexpr int NoDefaultPrinterText = 120;
// The main window's outer size when it opens.
constexpr QSize openingFrameSize(1000, 760);

} // namespace

// Only objects that need no database are made here; anything that reads data waits for
// openDatabase().
MainWindow::MainWindow(const Environment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("frmMirvo"));
    // The title stays empty until the first showing, when applyStoredPreferences() sets it from
    // the interface texts, which exist only once the database is open.
    setWindowTitle(QString());
    setFont(arial(8));
    m_menu = MainMenu::build(menuBar());

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    // No margins or spacing, so the banner, grid and right panel sit edge to edge.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    m_banner = new BannerPanel(this);
    // buildBody() creates m_grid and m_rightPanel, which the layout below and PlannerData,
    // ViewDisplay and the commands all take; calling it later would hand them null pointers.
    buildBody();
    column->addWidget(m_banner);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch 1 gives the grid all spare width; the right panel keeps its own width.
    body->addWidget(m_gridArea, 1);
    body->addWidget(m_rightPanel);
    // The body takes the spare height, so the banner keeps its own height.
    column->addLayout(body, 1);

    // Quit is wired in the constructor, straight to QApplication::quit and without the onSignal()
    // guard.
    connect(m_menu.quit, &QAction::triggered, qApp, &QApplication::quit);
    // The frame's size; the window manager's frame is taken off once it is there.
    resize(openingFrameSize);
    keepEmptyTitleEmpty(this);

    // Order matters from here: PlannerData takes the grid, and the objects after it hold
    // references to *m_data and *m_display.
    m_data = std::make_unique<PlannerData>(m_grid);
    m_display = std::make_unique<ViewDisplay>(m_grid, *m_data, m_menu,
        QList<QWidget *> { m_rightPanel->resourcePicker(), m_rightPanel->resourceGroup(),
            m_rightPanel->previousResourcesButton(), m_rightPanel->nextResourcesButton() });
    m_viewCommands = std::make_unique<ViewCommands>(*m_display, *m_data, m_grid);
    // The after-day-step callback reaches m_preferences, which is created further down; this works
    // only because the lambda runs on a later day step, after the constructor has finished.
    m_navigation = std::make_unique<NavigationCommands>(*m_display, *m_data,
        NavigationCommands::Calendars {
            m_rightPanel->calendar1(), m_rightPanel->calendar2(), m_rightPanel->calendar3() },
        m_rightPanel->resourcePicker(), [this] { m_preferences->applyTimeLayout(); });
    m_liveReread = std::make_unique<LiveReread>(*m_display, *m_data, m_grid);
    // Today is passed as a callback, so each use asks the environment afresh instead of keeping
    // the date the window was built on.
    m_preferences = std::make_unique<PreferencesDisplay>(
        m_grid, *m_banner, *m_liveReread, *m_data, [this] { return m_environment.today(); });
}

MainWindow::~MainWindow()
{
    // The backup schedule goes first, ahead of every other teardown step here.
    m_backups.reset();
    // The wait indicator and the connection texts were given lambdas that capture this in
    // openDatabase(), so they are taken out before the members those lambdas reach go.
    DatabaseWait::removeIndicator(this);
    ConnectionTexts::removeLookup(this);
    // The other windows hold the connection too: they go before the data (a member) does.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
    // The customer commands unhook their check from the data's door, so they go first as well.
    delete m_customerCommands;
}

const PlannerView &MainWindow::view() const
{
    return m_display->view();
}

LiveRefresh *MainWindow::liveRefresh() const
{
    return m_liveReread->liveRefresh();
}

DayScheduleFeed *MainWindow::feed() const
{
    return m_data->feed();
}

ResourceListModel *MainWindow::resourceList() const
{
    return m_data->resourceList();
}

// Forwards to PlannerData; the connection exists from construction but is opened only in
// openDatabase().
Connection &MainWindow::connection() const
{
    return m_data->connection();
}

AppointmentChanges &MainWindow::appointmentChanges() const
{
    return m_data->appointmentChanges();
}

void MainWindow::buildBody()
{
    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    // The layout is installed on m_gridArea by its constructor, which is why it is reached through
    // layout() below.
    new QVBoxLayout(m_gridArea);
    m_gridArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_grid = new PlannerGrid(m_gridArea);
    // The grid takes the environment's regional settings and clock, not the system's.
    m_grid->setRegionalSettings(m_environment.regional);
    m_grid->setClock(m_environment.now);
    m_gridArea->layout()->addWidget(m_grid);

    m_rightPanel = new RightPanel(m_environment.regional.locale, this);
}

// Called once, at the end of openDatabase(); a second call would connect every control twice,
// since Qt does not merge repeated connections.
void MainWindow::connectCommands()
{
    ViewCommands *view = m_viewCommands.get();
    NavigationCommands *navigation = m_navigation.get();
    // A radio item's click ticks it at once; the command decides the tick itself.
    const auto viewCommand = [this](auto command) {
        return [this, command] {
            // ViewDisplay's ticks are put back first, undoing the tick Qt set on the click, and
            // only then does the command set the ones it decides.
            m_display->showTicks();
            command();
        };
    };
    onSignal(
        m_menu.viewModes[0], &QAction::triggered, viewCommand([view] { view->showDaysWithoutResources(); }));
    onSignal(m_menu.viewModes[1], &QAction::triggered, viewCommand([view] { view->showDaysPerResource(); }));
    onSignal(m_menu.viewModes[2], &QAction::triggered, viewCommand([view] { view->showResourcesPerDay(); }));
    // Item index i sets i + 1 days: the third item (i = 2) shows 3 days. The resource counts below
    // map the same way, so the fifth item shows 5 resources.
    for (int i = 0; i < m_menu.dayCounts.size(); ++i)
        onSignal(
            m_menu.dayCounts[i], &QAction::triggered, viewCommand([view, i] { view->setDayCount(i + 1); }));
    for (int i = 0; i < m_menu.resourceCounts.size(); ++i)
        onSignal(m_menu.resourceCounts[i], &QAction::triggered,
            viewCommand([view, i] { view->setResourceCount(i + 1); }));
    // Printing goes to m_defaultPrinter, which setDefaultPrinter() can replace; text 120 is the
    // message shown when there is no default printer.
    onSignal(m_menu.print, &QAction::triggered,
        [this] { printSchedule(*m_grid, m_defaultPrinter, lookupText(NoDefaultPrinterText)); });

    onSignal(m_banner->rereadButton(), &QPushButton::clicked, [view] { view->rereadAppointments(); });
    onSignal(m_banner->zoomButton(), &QToolButton::clicked, [view] { view->zoomSelectedColumn(); });
    onSignal(m_banner->unzoomButton(), &QToolButton::clicked, [view] { view->unzoomSelectedColumn(); });
    onSignal(m_rightPanel->previousResourcesButton(), &QPushButton::clicked,
        [navigation] { navigation->previousResources(); });
    onSignal(m_rightPanel->nextResourcesButton(), &QPushButton::clicked,
        [navigation] { navigation->nextResources(); });
    onSignal(m_rightPanel->resourcePicker(), &QComboBox::activated,
        [this, navigation](int row) { navigation->setPickerValue(resourceList()->resourceNumberAt(row)); });
    // After the list is read anew, restorePicker() selects the same resource number again, whose
    // row may have moved.
    onSignal(resourceList(), &QAbstractItemModel::modelReset, [navigation] { navigation->restorePicker(); });
    onSignal(
        m_grid, &PlannerGrid::dayStepRequested, [navigation](int days) { navigation->dayStepped(days); });
    onSignal(m_grid, &PlannerGrid::todayRequested,
        [navigation](const QDate &today) { navigation->showToday(today); });
    // Each finished read of items lays out the grid's time rows again through the preferences.
    onSignal(feed(), &DayScheduleFeed::itemsRead, [this] { m_preferences->applyTimeLayout(); });

    for (MonthCalendar *calendar :
        { m_rightPanel->calendar1(), m_rightPanel->calendar2(), m_rightPanel->calendar3() }) {
        // Each calendar passes itself, so pickDay() can show the selection on that calendar alone.
        onSignal(calendar, &MonthCalendar::dayPicked,
            [navigation, calendar](const QDate &date) { navigation->pickDay(calendar, date); });
    }
    // Only the first calendar's month browsing moves the other two; browsing the second or third
    // leaves the rest where they are.
    onSignal(m_rightPanel->calendar1(), &MonthCalendar::monthBrowsed,
        [navigation](int year, int month) { navigation->followFirstCalendar(year, month); });
}

// Called from createWindows(), after m_appointmentCommands, the dialogs and the register exist.
void MainWindow::connectWindowCommands()
{
    // The lambdas below capture this raw pointer, so m_appointmentCommands must not be replaced
    // afterwards.
    AppointmentCommands *appointments = m_appointmentCommands.get();
    onSignal(
        m_menu.appointmentList, &QAction::triggered, [appointments] { appointments->openAppointmentList(); });
    onSignal(m_banner->createEditButton(), &QPushButton::clicked,
        [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_banner->deleteButton(), &QPushButton::clicked,
        [appointments] { appointments->deleteAppointment(); });
    // A right click or double click on empty grid space creates or edits, and one on an item edits
    // that item by its key.
    onSignal(
        m_grid, &PlannerGrid::plannerRightClick, [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_grid, &PlannerGrid::itemRightClick,
        [appointments](const QString &key) { appointments->editAppointment(key); });
    onSignal(
        m_grid, &PlannerGrid::cellDoubleClicked, [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_grid, &PlannerGrid::itemDoubleClicked,
        [appointments](const QString &key) { appointments->editAppointment(key); });
    // m_changeFollower is made in openDatabase(), so that must have succeeded before this runs.
    m_changeFollower->rereadOnClose(m_appointmentList);

    onSignal(m_menu.about, &QAction::triggered, [this] { m_aboutWindow->exec(); });
    onSignal(m_menu.openingHours, &QAction::triggered, [this] { m_openingHoursWindow->exec(); });
    onSignal(m_menu.resourceRegister, &QAction::triggered, [this] { m_navigation->openResourceRegister(); });
    onSignal(m_resourceRegister, &ResourceRegisterWindow::resourceDeleted,
        [this] { m_navigation->resourceDeleted(); });
    onSignal(m_resourceRegister, &ResourceRegisterWindow::systemResourceRenamed,
        [this] { m_navigation->systemResourceRenamed(); });
    onSignal(m_menu.settings, &QAction::triggered, [this] { m_settingsWindow->exec(); });
}

void MainWindow::selectLanguage()
{
    const LanguageChoice choice
        = ::selectLanguage(m_environment.programFolder, m_environment.commonDataFolder);
    // The language number is kept for reading the text table and for the local-database question.
    m_languageNumber = choice.number;
    // Qt's own texts (message box buttons, print dialog) follow before any window shows.
    installQtTranslations(choice.code);
}

bool MainWindow::openDatabase()
{
    selectLanguage();

    // Today is read once, so the calendars and the start view agree even if midnight passes during
    // start-up.
    const QDate today = m_environment.today();
    m_rightPanel->startAt(today);

    const IniFile settings(settingsFilePath(m_environment.programFolder));
    // A configured server takes the place of the database file.
    const QString server = readServerConnection(settings);
    // The file path is looked up only without a server; with a server m_databasePath stays empty.
    if (server.isEmpty()) {
        const QString folder = readDatabaseFolder(settings);
        // The configured folder and the program folder are candidates, each tested with
        // QFileInfo::isFile(); an empty result means no file was found.
        m_databasePath = locateDatabase(folder, m_environment.programFolder,
            [](const QString &path) { return QFileInfo(path).isFile(); });
        // Without shared use the program folder's file stands in silently.
        if (readMultiUser(settings) && passedOverConfiguredFolder(folder, m_databasePath)
            && !confirmLocalDatabase(folder, QFileInfo(folder).isDir(), m_databasePath, m_languageNumber))
            return false;
    }
    // With a server configured this check cannot fire, since only file use needs m_databasePath.
    if (server.isEmpty() && m_databasePath.isEmpty()) {
        Messages::show(QStringLiteral("No Database found "));
        return false;
    }
    // Only MirvoError is caught; reading the texts is inside the try, so a failed text read also
    // ends start-up.
    try {
        if (server.isEmpty())
            connection().openSqliteFile(m_databasePath);
        else
            connection().openServer(server);
        // From here lookupText() answers from the chosen language's texts.
        m_texts = m_data->readTexts(m_languageNumber);
    } catch (const MirvoError &e) {
        Messages::show(QStringLiteral("Conection to database failed !"), e.message());
        return false;
    }
    // Both get text lookups only now that m_texts is filled; the destructor removes them again.
    WaitIndicator::install(this, [this](int number) { return lookupText(number); });
    ConnectionTexts::setLookup(this, [this](int number) { return lookupText(number); });
    // Any error in these steps is shown by Messages::guarded, and its false result becomes
    // openDatabase()'s result.
    return Messages::guarded([&] {
        m_data->open();
        // Every appointment change reported through AppointmentChanges rereads the display.
        m_changeFollower
            = std::make_unique<ChangeFollower>(&appointmentChanges(), [this] { m_display->reread(); });
        // The delete callback reaches m_appointmentCommands, which createWindows() makes later; it
        // works only because the lambda runs afterwards.
        m_editing = std::make_unique<GridEditing>(
            m_grid, &appointmentChanges(), [this](int number) { return lookupText(number); },
            [this] { m_appointmentCommands->deleteAppointment(); }, this);
        // The picker gets the model before reopen() fills it, so the picker fills along with the
        // list.
        m_rightPanel->resourcePicker()->setResourceModel(resourceList());
        resourceList()->reopen();
        m_display->start(startView(today));
        // The picker starts on the first listed resource: with rows for resources 3 and 7 it gets
        // 3; with no rows it gets 0.
        m_navigation->setPickerValue(resourceList()->count() > 0 ? resourceList()->resourceNumberAt(0) : 0);
        // Wiring comes last, because it needs the feed and the resource list of the opened data.
        connectCommands();
    });
}

// Needs a successful openDatabase(): it uses the opened data, m_editing and m_display.
void MainWindow::createWindows()
{
    const auto lookup = [this](int number) { return lookupText(number); };
    m_resourceRegister = new ResourceRegisterWindow(resourceList(), &m_data->resourceChanges(), this);
    m_resourceRegister->setTextLookup(lookup);
    // Navigation needs the register for openResourceRegister() and reacts to its deletions and
    // renames.
    m_navigation->setResourceRegister(m_resourceRegister);
    m_appointmentList = new AppointmentListWindow(m_data->makeAppointmentList(m_environment.regional),
        &appointmentChanges(), m_environment.regional, this);
    m_appointmentList->setTextLookup(lookup);
    m_openingHoursWindow = new OpeningHoursWindow(m_data->openingHours(), m_environment.programFolder, this);
    m_openingHoursWindow->setTextLookup(lookup);
    m_openingHoursWindow->setApplyStep([this](const OpeningHoursChoice &choice) {
        m_preferences->setOpeningTimes(choice.times);
        DisplayPreferences next = preferences();
        // The window's choice replaces useOpeningHours only when it holds one: with no value the
        // current setting stays, with true or false that value is taken.
        next.useOpeningHours = choice.useOpeningHours.value_or(next.useOpeningHours);
        apply(next);
    });
    m_settingsWindow = new SettingsWindow(m_environment.programFolder, this);
    m_settingsWindow->setTextLookup(lookup);
    m_settingsWindow->setApplyStep([this](const SettingsFormState &stored) {
        // The form's stored state is folded into the current preferences, and the grid then reads
        // its appointments anew.
        apply(preferencesAfterForm(preferences(), stored));
        rereadGrid();
    });
    m_printWindow = new PrintWindow(this);
    m_appointmentDialog = new AppointmentDialog(m_environment.regional, this);
    m_appointmentDialog->setResourceModel(resourceList());
    m_aboutWindow = new AboutWindow(this);
    // Made after the dialog and the list window, which it takes as its windows.
    m_appointmentCommands = std::make_unique<AppointmentCommands>(*m_display, *m_data, m_grid,
        AppointmentCommands::Windows { m_appointmentDialog, m_appointmentList, this }, m_environment.regional,
        lookup);
    m_appointmentCommands->setShowInView(
        [this](int resource, const QDate &date) { m_navigation->showInView(resource, date); });
    m_history = std::make_unique<HistoryCommands>(
        *m_data, HistoryCommands::Controls { m_menu.history, m_appointmentDialog, m_grid, this },
        m_environment.regional, lookup, [this] { return m_environment.today(); },
        [this] { m_navigation->resourceDeleted(); });
    // A plain pointer owned by this window; the destructor deletes it ahead of the data.
    m_customerCommands = new CustomerCommands(*m_data, *m_appointmentCommands,
        { m_menu.customers, m_menu.services, this }, lookup, m_environment,
        [this](int resource, const QDate &date) { m_navigation->showInView(resource, date); });
    m_calendars = std::make_unique<CalendarCommands>(*m_data,
        CalendarCommands::Controls { m_menu.exportCalendar, m_menu.importCalendar, m_settingsWindow, this },
        m_environment, lookup, [this] { return view(); });
    // All five feature objects exist only from here, so this must follow their creation.
    m_preferences->setFeatureWindows(
        m_appointmentList, m_editing.get(), m_history.get(), m_customerCommands, m_calendars.get());
    connectWindowCommands();
    // The backup schedule is started with the database path, so on a server it gets an empty path.
    m_backups
        = startDailyBackups(m_databasePath, m_environment.programFolder, m_environment.now, m_settingsWindow);
    // An interface text that is empty leaves a window untitled.
    for (QDialog *window : findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        keepEmptyTitleEmpty(window);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing does the set-up; later shows, such as after a minimise, return here.
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
    fitFrameWhenFramed(this, openingFrameSize);
    // An error is shown in the error box and the window stays open.
    Messages::guarded([this] { applyStoredPreferences(); });
}

void MainWindow::applyStoredPreferences()
{
    // Every window gets its texts, so createWindows() must have run before the first showing.
    applyTexts({ this, m_resourceRegister, m_appointmentList, m_openingHoursWindow, m_settingsWindow,
                   m_printWindow, m_appointmentDialog, m_aboutWindow },
        [this](int number) { return lookupText(number); });
    setWindowTitle(lookupText(60));
    const DisplayPreferences stored
        = readDisplayPreferences(IniFile(settingsFilePath(m_environment.programFolder)));
    // A Settings table that cannot be read is reported; the grid still takes the preferences
    // and reads its appointments, shading by the hours it had.
    Messages::guarded([this] { m_preferences->setOpeningTimes(m_data->openingHours().readTimes()); });
    // Stored preferences are applied after the opening hours are read, then the grid reads its
    // appointments.
    apply(stored);
    rereadGrid();
}

const DisplayPreferences &MainWindow::preferences() const
{
    return m_preferences->preferences();
}

void MainWindow::apply(const DisplayPreferences &preferences)
{
    m_preferences->apply(preferences);
}

void MainWindow::rereadGrid()
{
    m_display->rereadGrid();
}
