#include "mainwindow.h"

#include "admin/aboutwindow.h"
#include "admin/openinghourswindow.h"
#include "admin/printwindow.h"
#include "admin/resourceregisterwindow.h"
#include "admin/settingswindow.h"
#include "app/texts/interfacetexts.h"
#include "app/texts/language.h"
#include "app/texts/qttranslations.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentlistwindow.h"
#include "bannerpanel.h"
#include "data/appointmentstore.h"
#include "data/openinghoursrow.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "data/resourcewindow.h"
#include "databaselocation.h"
#include "liverefresh.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/windowplacement.h"
#include "rightpanel.h"
#include "schedule/dayschedulefeed.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"
#include "schedule/timelist.h"
#include "settings/folders.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "waitindicator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

    connect(m_menu.Exit1, &QAction::triggered, qApp, &QApplication::quit);
    resize(1000, 760);
}

MainWindow::~MainWindow()
{
    DatabaseWait::removeIndicator(this);
    // Everything that holds the connection goes before the connection itself.
    for (QObject *holder : std::initializer_list<QObject *> { m_liveRefresh, m_resourceRegister,
             m_appointmentList, m_openingHoursWindow, m_settingsWindow, m_appointmentDialog, m_feed,
             m_resourceWindow, m_resourceList })
        delete holder;
    m_appointments.reset();
    m_resources.reset();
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
    m_gridArea->layout()->addWidget(m_grid);
    m_feed = new DayScheduleFeed(m_grid, this);
    m_feed->setObjectName(QStringLiteral("dbDayScr"));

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
    m_resourcePicker = new QComboBox(m_resourceGroup);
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
    // Every command, and every reaction to a signal, runs through Messages::guard: a database
    // error shows in the error box and stops the command there; the program goes on.
    using Messages::guard;
    // A radio item's click ticks it at once; the command decides the tick itself.
    const auto viewCommand = [this](auto handler) {
        return guard([this, handler] {
            m_menu.showTicks(m_ticks);
            handler();
        });
    };
    connect(
        m_menu.VisMode[0], &QAction::triggered, this, viewCommand([this] { showDaysWithoutResources(); }));
    connect(m_menu.VisMode[1], &QAction::triggered, this, viewCommand([this] { showDaysPerResource(); }));
    connect(m_menu.VisMode[2], &QAction::triggered, this, viewCommand([this] { showResourcesPerDay(); }));
    for (QAction *item : m_menu.Days)
        connect(item, &QAction::triggered, this, viewCommand([this, item] { setDayCount(item); }));
    for (QAction *item : m_menu.Resources)
        connect(item, &QAction::triggered, this, viewCommand([this, item] { setResourceCount(item); }));
    connect(m_menu.Aftaler1, &QAction::triggered, this, guard([this] { openAppointmentList(); }));
    connect(m_menu.Udskriv1, &QAction::triggered, this, guard([this] { printSchedule(); }));

    connect(m_createEditButton, &QPushButton::clicked, this, guard([this] { createOrEditAppointment(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteAppointment(); }));
    connect(m_rereadButton, &QPushButton::clicked, this, guard([this] { rereadAppointments(); }));
    connect(m_zoomButton, &QToolButton::clicked, this, guard([this] { zoomSelectedColumn(); }));
    connect(m_unzoomButton, &QToolButton::clicked, this, guard([this] { unzoomSelectedColumn(); }));
    connect(m_previousResourcesButton, &QPushButton::clicked, this, guard([this] { previousResources(); }));
    connect(m_nextResourcesButton, &QPushButton::clicked, this, guard([this] { nextResources(); }));
    connect(m_resourcePicker, &QComboBox::activated, this,
        guard([this](int row) { setPickerValue(m_resourceList->resourceNumberAt(row)); }));
    connect(m_resourceList, &QAbstractItemModel::modelReset, this, guard([this] { restorePicker(); }));

    connect(m_grid, &PlannerGrid::plannerRightClick, this, guard([this] { createOrEditAppointment(); }));
    connect(m_grid, &PlannerGrid::itemRightClick, this,
        guard([this](const QString &key) { editAppointment(key); }));
    connect(m_grid, &PlannerGrid::cellDoubleClicked, this, guard([this] { createOrEditAppointment(); }));
    connect(m_grid, &PlannerGrid::itemDoubleClicked, this,
        guard([this](const QString &key) { editAppointment(key); }));
    connect(m_grid, &PlannerGrid::plannerNext, this, guard([this] { dayStepped(); }));
    connect(m_grid, &PlannerGrid::plannerPrevious, this, guard([this] { dayStepped(); }));
    connect(m_feed, &DayScheduleFeed::itemsRead, this, guard([this] { applyTimeLayout(); }));

    for (MonthCalendar *calendar : { m_calendar1, m_calendar2, m_calendar3 }) {
        connect(calendar, &MonthCalendar::dayPicked, this, guard([this, calendar](const QDate &date) {
            markPickedCalendar(calendar);
            showDay(date);
        }));
    }
    connect(m_calendar1, &MonthCalendar::monthBrowsed, this,
        guard([this](int year, int month) { followFirstCalendar(year, month); }));
}

void MainWindow::selectLanguage()
{
    const LanguageChoice choice
        = ::selectLanguage(m_environment.programFolder, m_environment.commonDataFolder);
    m_languageCode = choice.code;
    m_languageNumber = choice.number;
    // Qt's own texts (message box buttons, print dialog) follow before any window shows.
    installQtTranslations(m_languageCode);
}

bool MainWindow::openDatabase()
{
    selectLanguage();

    const QDate today = m_environment.today();
    for (MonthCalendar *c : { m_calendar1, m_calendar2, m_calendar3 })
        c->setToday(today);
    m_timeList = buildTimeList();
    m_calendar1->setDate(today);
    m_calendar2->setDate(today.addMonths(1));
    m_calendar3->setDate(today.addMonths(2));

    const IniFile settings(settingsFilePath(m_environment.programFolder));
    // A configured server takes the place of the database file.
    const QString server = readServerConnection(settings);
    if (server.isEmpty())
        m_databasePath = locateDatabase(readDatabaseFolder(settings), m_environment.programFolder,
            [](const QString &path) { return QFileInfo(path).isFile(); });
    if (server.isEmpty() && m_databasePath.isEmpty()) {
        Messages::show(QStringLiteral("No Database found "));
        return false;
    }
    try {
        if (server.isEmpty())
            m_connection.openSqliteFile(m_databasePath);
        else
            m_connection.openServer(server);
        m_texts.open(m_connection.database(), m_languageNumber);
    } catch (const MirvoError &e) {
        Messages::show(QStringLiteral("Conection to database failed !"), e.message());
        return false;
    }
    WaitIndicator::install(this, [this](int number) { return lookupText(number); });
    return Messages::guarded([&] {
        const QSqlDatabase db = m_connection.database();
        m_appointments = std::make_unique<AppointmentStore>(db);
        m_resources = std::make_unique<ResourceStore>(db);
        m_resourceWindow = new ResourceWindow(db, this);
        m_resourceList = new ResourceListModel(db, this);
        connect(m_resourceWindow, &ResourceWindow::reopened, this,
            Messages::guard([this] { followResourceWindow(); }));
        m_resourcePicker->setModel(m_resourceList);
        m_resourcePicker->setModelColumn(ResourceListModel::NameColumn);

        m_feed->setDatabase(db);
        m_feed->setResourceMap(ResourceMap());
        m_grid->setNumberOfDays(5);
        m_resourceWindow->reopen(0, 0);
        m_resourceList->reopen();
        m_grid->setDay(today);
        setPickerValue(m_resourceList->count() > 0 ? m_resourceList->resourceNumberAt(0) : 0);
        connectCommands();
    });
}

void MainWindow::createWindows()
{
    using Messages::guard;
    m_resourceRegister = new ResourceRegisterWindow(m_resourceList, m_resources.get(), this, this);
    m_appointmentList = new AppointmentListWindow(m_connection.database(), m_environment.regional, this);
    m_appointmentList->setTextLookup([this](int number) { return lookupText(number); });
    m_resourceRegister->setTextLookup([this](int number) { return lookupText(number); });
    connect(m_appointmentList, &AppointmentListWindow::closed, this, guard([this] {
        m_resourceWindow->reopen(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    }));
    m_openingHoursWindow
        = new OpeningHoursWindow(m_connection.database(), m_environment.programFolder, this, this);
    m_settingsWindow = new SettingsWindow(m_environment.programFolder, this, this);
    m_printWindow = new PrintWindow(this);
    m_appointmentDialog = new AppointmentDialog(m_environment.regional, this);
    m_appointmentDialog->setResourceModel(m_resourceList);
    m_aboutWindow = new AboutWindow(this);
    connect(m_menu.About1, &QAction::triggered, this, guard([this] { m_aboutWindow->exec(); }));
    connect(m_menu.Arbejdstider1, &QAction::triggered, this, guard([this] { openOpeningHours(); }));
    connect(m_menu.Kartotek1, &QAction::triggered, this, guard([this] { openResourceRegister(); }));
    connect(m_menu.Indstillinger1, &QAction::triggered, this, guard([this] { m_settingsWindow->exec(); }));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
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
    TimeLayout rows = m_grid->timeLayout();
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
