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
#include "changefollower.h"
#include "customercommands.h"
#include "data/appointmentlistmodel.h"
#include "data/connectiontexts.h"
#include "data/openinghoursrow.h"
#include "data/resourcelistmodel.h"
#include "databaselocation.h"
#include "gridediting.h"
#include "livereread.h"
#include "localdatabasequestion.h"
#include "navigationcommands.h"
#include "plannerdata.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/untitledwindow.h"
#include "platform/windowplacement.h"
#include "rightpanel.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/gridprint.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/viewrules.h"
#include "settings/folders.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "viewcommands.h"
#include "viewdisplay.h"
#include "waitindicator.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "There is no default printer. ..." in the interface language.
constexpr int NoDefaultPrinterText = 120;

// The main window's outer size when it opens.
constexpr QSize openingFrameSize(1000, 760);

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

MainWindow::MainWindow(const Environment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("frmMirvo"));
    setWindowTitle(QString());
    setFont(arial(8));
    m_menu = MainMenu::build(menuBar());

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    buildTopBar();
    buildBody();
    column->addWidget(m_banner);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_gridArea, 1);
    body->addWidget(m_rightPanel);
    column->addLayout(body, 1);

    connect(m_menu.quit, &QAction::triggered, qApp, &QApplication::quit);
    // The frame's size; the window manager's frame is taken off once it is there.
    resize(openingFrameSize);
    keepEmptyTitleEmpty(this);

    m_data = std::make_unique<PlannerData>(m_grid);
    m_display = std::make_unique<ViewDisplay>(m_grid, *m_data, m_menu,
        QList<QWidget *> {
            m_resourcePicker, m_resourceGroup, m_previousResourcesButton, m_nextResourcesButton });
    m_viewCommands = std::make_unique<ViewCommands>(*m_display, *m_data, m_grid);
    m_navigation = std::make_unique<NavigationCommands>(*m_display, *m_data,
        NavigationCommands::Calendars { m_calendar1, m_calendar2, m_calendar3 }, m_resourcePicker,
        [this] { applyTimeLayout(); });
    m_liveReread = std::make_unique<LiveReread>(*m_display, *m_data, m_grid);
}

MainWindow::~MainWindow()
{
    DatabaseWait::removeIndicator(this);
    ConnectionTexts::removeLookup(this);
    // The other windows hold the connection too: they go before the data (a member) does.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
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

Connection &MainWindow::connection() const
{
    return m_data->connection();
}

AppointmentChanges &MainWindow::appointmentChanges() const
{
    return m_data->appointmentChanges();
}

void MainWindow::buildTopBar()
{
    m_banner = new BannerPanel(this);
    m_banner->setObjectName(QStringLiteral("AdvPanel3"));
    m_banner->setFixedHeight(41);
    m_banner->setCaption(QStringLiteral(
        "<P align=\"center\"><FONT  size=\"18\"    face=\"Comic Sans MS\"><B>Mirvo</B></FONT></P>"));

    const QFont buttonFont = arial(10, true);
    m_createEditButton = makeButton(
        m_banner, QStringLiteral("bOpretRet"), QStringLiteral("&Opret / ret aftale"), QRect(8, 8, 169, 25));
    m_deleteButton
        = makeButton(m_banner, QStringLiteral("Button1"), QStringLiteral("Slet"), QRect(180, 8, 150, 25));
    m_rereadButton = makeButton(
        m_banner, QStringLiteral("bMultiUser"), QStringLiteral("O&pdater"), QRect(334, 8, 150, 25));
    for (QPushButton *b : { m_createEditButton, m_deleteButton, m_rereadButton })
        b->setFont(buttonFont);

    m_unzoomButton = new QToolButton(m_banner);
    m_unzoomButton->setObjectName(QStringLiteral("SpeedButton2"));
    m_unzoomButton->setText(QStringLiteral("−")); // narrow the zoomed column again
    m_zoomButton = new QToolButton(m_banner);
    m_zoomButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_zoomButton->setText(QStringLiteral("+")); // widen the selected column
    for (QToolButton *b : { m_zoomButton, m_unzoomButton }) {
        b->setFont(arial(14, true));
        b->setAutoRaise(true);
        b->resize(41, 33);
    }
    connect(m_banner, &BannerPanel::resized, this, &MainWindow::placeZoomButtons);
}

void MainWindow::placeZoomButtons(int width)
{
    m_unzoomButton->move(width - 88, 4);
    m_zoomButton->move(width - 45, 4);
}

void MainWindow::buildBody()
{
    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    new QVBoxLayout(m_gridArea);
    m_gridArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_grid = new PlannerGrid(m_gridArea);
    m_grid->setRegionalSettings(m_environment.regional);
    m_grid->setClock(m_environment.now);
    m_gridArea->layout()->addWidget(m_grid);

    m_rightPanel = new RightPanel(this);
    m_calendar1 = new MonthCalendar(m_environment.regional.locale, true, m_rightPanel);
    m_calendar1->setObjectName(QStringLiteral("Calender1"));
    m_calendar2 = new MonthCalendar(m_environment.regional.locale, false, m_rightPanel);
    m_calendar2->setObjectName(QStringLiteral("Calender2"));
    m_calendar3 = new MonthCalendar(m_environment.regional.locale, false, m_rightPanel);
    m_calendar3->setObjectName(QStringLiteral("Calender3"));
    m_calendar2->setSelectionShown(false);
    m_calendar3->setSelectionShown(false);

    m_resourceGroup = new QGroupBox(m_rightPanel);
    m_resourceGroup->setObjectName(QStringLiteral("ResGroup"));
    m_resourceGroup->setFont(arial(8, true));
    m_resourcePicker = new ResourceLookup(m_resourceGroup);
    m_resourcePicker->setObjectName(QStringLiteral("DbMekLookUp"));
    m_resourcePicker->setFont(arial(8));
    m_resourcePicker->setGeometry(5, 19, 158, 22);
    m_previousResourcesButton = makeButton(
        m_resourceGroup, QStringLiteral("bMekTilbage"), QStringLiteral("Tilbage"), QRect(6, 44, 75, 25));
    m_previousResourcesButton->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_nextResourcesButton = makeButton(
        m_resourceGroup, QStringLiteral("bMekFrem"), QStringLiteral("Frem"), QRect(88, 44, 75, 25));
    m_nextResourcesButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_nextResourcesButton->setLayoutDirection(Qt::RightToLeft); // arrow on the right of the text
    for (QPushButton *b : { m_previousResourcesButton, m_nextResourcesButton })
        b->setFont(arial(8, true));
    m_rightPanel->setParts(m_calendar1, m_calendar2, m_calendar3, m_resourceGroup);
}

void MainWindow::connectCommands()
{
    ViewCommands *view = m_viewCommands.get();
    NavigationCommands *navigation = m_navigation.get();
    // A radio item's click ticks it at once; the command decides the tick itself.
    const auto viewCommand = [this](auto command) {
        return [this, command] {
            m_display->showTicks();
            command();
        };
    };
    onSignal(
        m_menu.viewModes[0], &QAction::triggered, viewCommand([view] { view->showDaysWithoutResources(); }));
    onSignal(m_menu.viewModes[1], &QAction::triggered, viewCommand([view] { view->showDaysPerResource(); }));
    onSignal(m_menu.viewModes[2], &QAction::triggered, viewCommand([view] { view->showResourcesPerDay(); }));
    for (int i = 0; i < m_menu.dayCounts.size(); ++i)
        onSignal(
            m_menu.dayCounts[i], &QAction::triggered, viewCommand([view, i] { view->setDayCount(i + 1); }));
    for (int i = 0; i < m_menu.resourceCounts.size(); ++i)
        onSignal(m_menu.resourceCounts[i], &QAction::triggered,
            viewCommand([view, i] { view->setResourceCount(i + 1); }));
    onSignal(m_menu.print, &QAction::triggered, [this] { printSchedule(); });

    onSignal(m_rereadButton, &QPushButton::clicked, [view] { view->rereadAppointments(); });
    onSignal(m_zoomButton, &QToolButton::clicked, [view] { view->zoomSelectedColumn(); });
    onSignal(m_unzoomButton, &QToolButton::clicked, [view] { view->unzoomSelectedColumn(); });
    onSignal(
        m_previousResourcesButton, &QPushButton::clicked, [navigation] { navigation->previousResources(); });
    onSignal(m_nextResourcesButton, &QPushButton::clicked, [navigation] { navigation->nextResources(); });
    onSignal(m_resourcePicker, &QComboBox::activated,
        [this, navigation](int row) { navigation->setPickerValue(resourceList()->resourceNumberAt(row)); });
    onSignal(resourceList(), &QAbstractItemModel::modelReset, [navigation] { navigation->restorePicker(); });
    onSignal(
        m_grid, &PlannerGrid::dayStepRequested, [navigation](int days) { navigation->dayStepped(days); });
    onSignal(m_grid, &PlannerGrid::todayRequested,
        [navigation](const QDate &today) { navigation->showToday(today); });
    onSignal(feed(), &DayScheduleFeed::itemsRead, [this] { applyTimeLayout(); });

    for (MonthCalendar *calendar : { m_calendar1, m_calendar2, m_calendar3 }) {
        onSignal(calendar, &MonthCalendar::dayPicked,
            [navigation, calendar](const QDate &date) { navigation->pickDay(calendar, date); });
    }
    onSignal(m_calendar1, &MonthCalendar::monthBrowsed,
        [navigation](int year, int month) { navigation->followFirstCalendar(year, month); });
}

void MainWindow::connectWindowCommands()
{
    AppointmentCommands *appointments = m_appointmentCommands.get();
    onSignal(
        m_menu.appointmentList, &QAction::triggered, [appointments] { appointments->openAppointmentList(); });
    onSignal(m_createEditButton, &QPushButton::clicked,
        [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_deleteButton, &QPushButton::clicked, [appointments] { appointments->deleteAppointment(); });
    onSignal(
        m_grid, &PlannerGrid::plannerRightClick, [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_grid, &PlannerGrid::itemRightClick,
        [appointments](const QString &key) { appointments->editAppointment(key); });
    onSignal(
        m_grid, &PlannerGrid::cellDoubleClicked, [appointments] { appointments->createOrEditAppointment(); });
    onSignal(m_grid, &PlannerGrid::itemDoubleClicked,
        [appointments](const QString &key) { appointments->editAppointment(key); });
    m_changeFollower->rereadOnClose(m_appointmentList);

    onSignal(m_menu.about, &QAction::triggered, [this] { m_aboutWindow->exec(); });
    onSignal(m_menu.openingHours, &QAction::triggered, [this] { openOpeningHours(); });
    onSignal(m_menu.resourceRegister, &QAction::triggered, [this] { m_navigation->openResourceRegister(); });
    onSignal(m_menu.settings, &QAction::triggered, [this] { m_settingsWindow->exec(); });
}

void MainWindow::selectLanguage()
{
    const LanguageChoice choice
        = ::selectLanguage(m_environment.programFolder, m_environment.commonDataFolder);
    m_languageNumber = choice.number;
    // Qt's own texts (message box buttons, print dialog) follow before any window shows.
    installQtTranslations(choice.code);
}

bool MainWindow::openDatabase()
{
    selectLanguage();

    const QDate today = m_environment.today();
    for (MonthCalendar *c : { m_calendar1, m_calendar2, m_calendar3 })
        c->setToday(today);
    m_calendar1->setDate(today);
    m_calendar2->setDate(today.addMonths(1));
    m_calendar3->setDate(today.addMonths(2));

    const IniFile settings(settingsFilePath(m_environment.programFolder));
    // A configured server takes the place of the database file.
    const QString server = readServerConnection(settings);
    if (server.isEmpty()) {
        const QString folder = readDatabaseFolder(settings);
        m_databasePath = locateDatabase(folder, m_environment.programFolder,
            [](const QString &path) { return QFileInfo(path).isFile(); });
        // Without shared use the program folder's file stands in silently.
        if (readMultiUser(settings) && passedOverConfiguredFolder(folder, m_databasePath)
            && !confirmLocalDatabase(folder, QFileInfo(folder).isDir(), m_databasePath, m_languageNumber))
            return false;
    }
    if (server.isEmpty() && m_databasePath.isEmpty()) {
        Messages::show(QStringLiteral("No Database found "));
        return false;
    }
    try {
        if (server.isEmpty())
            connection().openSqliteFile(m_databasePath);
        else
            connection().openServer(server);
        m_texts = m_data->readTexts(m_languageNumber);
    } catch (const MirvoError &e) {
        Messages::show(QStringLiteral("Conection to database failed !"), e.message());
        return false;
    }
    WaitIndicator::install(this, [this](int number) { return lookupText(number); });
    ConnectionTexts::setLookup(this, [this](int number) { return lookupText(number); });
    return Messages::guarded([&] {
        m_data->open();
        m_changeFollower
            = std::make_unique<ChangeFollower>(&appointmentChanges(), [this] { m_display->reread(); });
        m_editing = std::make_unique<GridEditing>(
            m_grid, &appointmentChanges(), [this](int number) { return lookupText(number); },
            [this] { m_appointmentCommands->deleteAppointment(); }, this);
        m_resourcePicker->setResourceModel(resourceList());
        resourceList()->reopen();
        m_display->start(startView(today));
        m_navigation->setPickerValue(resourceList()->count() > 0 ? resourceList()->resourceNumberAt(0) : 0);
        connectCommands();
    });
}

void MainWindow::createWindows()
{
    const auto lookup = [this](int number) { return lookupText(number); };
    m_resourceRegister = new ResourceRegisterWindow(resourceList(), &m_data->resourceChanges(), this, this);
    m_resourceRegister->setTextLookup(lookup);
    m_navigation->setResourceRegister(m_resourceRegister);
    m_appointmentList = new AppointmentListWindow(m_data->makeAppointmentList(m_environment.regional),
        &appointmentChanges(), m_environment.regional, this);
    m_appointmentList->setTextLookup(lookup);
    m_customerCommands = new CustomerCommands(
        m_menu.customers, m_menu.services, &m_data->registerChanges(), lookup, m_environment.regional,
        [this](int resource, const QDate &date) { m_navigation->showInView(resource, date); }, this);
    m_openingHoursWindow
        = new OpeningHoursWindow(m_data->openingHours(), m_environment.programFolder, this, this);
    m_openingHoursWindow->setTextLookup(lookup);
    m_settingsWindow = new SettingsWindow(m_environment.programFolder, this, this);
    m_settingsWindow->setTextLookup(lookup);
    m_printWindow = new PrintWindow(this);
    m_appointmentDialog = new AppointmentDialog(m_environment.regional, this);
    m_appointmentDialog->setResourceModel(resourceList());
    m_aboutWindow = new AboutWindow(this);
    m_appointmentCommands = std::make_unique<AppointmentCommands>(*m_display, *m_data, m_grid,
        AppointmentCommands::Windows { m_appointmentDialog, m_appointmentList, this }, m_environment.regional,
        lookup);
    m_appointmentCommands->setShowInView(
        [this](int resource, const QDate &date) { m_navigation->showInView(resource, date); });
    connectWindowCommands();
    // An interface text that is empty leaves a window untitled.
    for (QDialog *window : findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        keepEmptyTitleEmpty(window);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
    fitFrameWhenFramed(this, openingFrameSize);
    Messages::guarded([this] { applyPreferences(); });
}

void MainWindow::applyPreferences()
{
    applyTexts({ this, m_resourceRegister, m_appointmentList, m_openingHoursWindow, m_settingsWindow,
                   m_printWindow, m_appointmentDialog, m_aboutWindow },
        [this](int number) { return lookupText(number); });
    setWindowTitle(lookupText(60));
    const IniFile settings(settingsFilePath(m_environment.programFolder));
    const DisplayPreferences preferences = readDisplayPreferences(settings);
    m_useOpeningHours = preferences.useOpeningHours;
    m_timeUnit = preferences.timeUnit;
    TimeLayout rows = m_grid->model().timeLayout();
    rows.displayStart = preferences.provisionalStartRow;
    rows.displayEnd = preferences.provisionalStopRow;
    m_grid->setTimeLayout(rows);
    m_grid->setDisplayScale(preferences.cellHeight);
    m_startSlot = preferences.startSlot;
    m_stopSlot = preferences.stopSlot;
    if (preferences.autoWidth)
        setColumnWidths(0, 0);
    else
        setColumnWidths(preferences.cellWidth, preferences.zoomWidth);
    setZoomButtonsVisible(!preferences.autoWidth);
    setRefreshButtonVisible(preferences.multiUser);
    setAutoRefresh(liveUpdatesOn(preferences.multiUser, preferences.autoRefresh));
    setExtraFeatures(preferences.extras);

    loadOpeningHours();
    applyTimeLayout();
    rereadGrid();
}

void MainWindow::rereadGrid()
{
    m_display->rereadGrid();
}

void MainWindow::resourceDeleted()
{
    m_navigation->resourceDeleted();
}

void MainWindow::systemResourceRenamed()
{
    m_navigation->systemResourceRenamed();
}

void MainWindow::setAutoRefresh(bool on)
{
    m_liveReread->setOn(on);
}

void MainWindow::loadOpeningHours()
{
    m_openingHours = ::loadOpeningHours(m_data->openingHours().readTimes(), m_useOpeningHours);
}

void MainWindow::applyTimeLayout()
{
    m_grid->applyTimeLayout(TimeSettings { m_timeUnit, m_startSlot, m_stopSlot }, m_openingHours);
}

void MainWindow::setDisplayScale(int pixels)
{
    m_grid->setDisplayScale(pixels);
}

void MainWindow::setZoomButtonsVisible(bool visible)
{
    m_zoomButton->setVisible(visible);
    m_unzoomButton->setVisible(visible);
}

void MainWindow::setColumnWidths(int positionWidth, int positionZoomWidth)
{
    m_grid->setFixedColumnWidth(positionWidth);
    m_grid->setZoomedColumnWidth(positionZoomWidth);
}

void MainWindow::setRefreshButtonVisible(bool visible)
{
    m_rereadButton->setVisible(visible);
}

void MainWindow::setExtraFeatures(const ExtraFeatures &extras)
{
    m_extras = extras;
    if (extras.findList)
        m_data->ensureSearchIndex();
    if (extras.repeat)
        m_data->prepareRepeatingBookings(m_environment.today());
    m_grid->setNowLineShown(extras.nowLine);
    if (m_customerCommands) {
        const bool customers = extras.customers && m_data->prepareCustomers();
        m_customerCommands->setEnabled(customers);
        m_data->feed()->setReadsBookingDetails(customers);
    }
    if (m_appointmentList)
        m_appointmentList->setFindEnabled(extras.findList);
    if (m_editing)
        m_editing->setEnabled(extras.dragEdit);
}

void MainWindow::openOpeningHours()
{
    m_openingHoursWindow->exec();
    applyTimeLayout();
}

void MainWindow::printSchedule()
{
    QPrinter printer(QPrinter::ScreenResolution);
    try {
        m_defaultPrinter(printer);
    } catch (const NoDefaultPrinter &) {
        throw MirvoError(lookupText(NoDefaultPrinterText));
    }
    printGrid(*m_grid, printer);
}
