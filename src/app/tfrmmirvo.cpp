/*
 * Builds and runs the main window. The constructor lays out the widgets but reads no data.
 * FormCreate then chooses the language, finds and opens the database and the text table, creates
 * the query and store objects, and last of all wires every command. createWindows makes the
 * secondary windows from those objects. The first showEvent puts the texts on all the windows and
 * applies the display preferences. The destructor takes down everything that holds the connection
 * before the connection itself.
 */
#include "tfrmmirvo.h"

#include "admin/tfrmabout.h"
#include "admin/tfrmarbejdstider.h"
#include "admin/tfrmindstillinger.h"
#include "admin/tfrmressourcer.h"
#include "admin/tfrmudskriv.h"
#include "app/texts/interfacetexts.h"
#include "app/texts/language.h"
#include "app/texts/qttranslations.h"
#include "appointments/appointmentdialog.h"
#include "appointments/tfrmaftaler.h"
#include "bannerpanel.h"
#include "data/appointmentquery.h"
#include "data/appointmentstore.h"
#include "data/openinghoursrow.h"
#include "data/resourcequery.h"
#include "data/resourcestore.h"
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

// Qt::TabFocus lets the button take focus only by Tab, so clicking it leaves keyboard focus where
// it was.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// buildTopBar and buildBody must run before the layout calls below, because those calls use the
// pointers the two methods set. The grid area gets stretch 1, so all spare width goes to it rather
// than to the right panel.
TfrmMirvo::TfrmMirvo(const Environment &environment, QWidget *parent)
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
    column->addWidget(AdvPanel3);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(gridArea, 1);
    body->addWidget(AdvPanel2);
    column->addLayout(body, 1);

    connect(m_menu.Exit1, &QAction::triggered, qApp, &QApplication::quit);
    resize(1000, 760);
}

// Deleting a null pointer does nothing, so holders that FormCreate or createWindows never made are
// skipped. A deleted QObject child also leaves its parent's child list, so the window's own child
// cleanup does not delete it a second time.
TfrmMirvo::~TfrmMirvo()
{
    DatabaseWait::removeIndicator(this);
    // Everything that holds the connection goes before the connection itself.
    for (QObject *holder : std::initializer_list<QObject *> { m_liveRefresh, frmRessourcer, frmAftaler,
             frmArbejdstider, frmIndstillinger, frmAftaleTekst, dbDayScr, qAftaler, qMek })
        delete holder;
    m_appointments.reset();
    m_resources.reset();
}

// The banner caption is HTML. The three command buttons sit at fixed x positions, while the two
// zoom buttons are placed on every resize of the panel by AdvPanel3Resize.
void TfrmMirvo::buildTopBar()
{
    AdvPanel3 = new BannerPanel(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    AdvPanel3->setFixedHeight(41);
    AdvPanel3->setCaption(QStringLiteral(
        "<P align=\"center\"><FONT  size=\"18\"    face=\"Comic Sans MS\"><B>Mirvo</B></FONT></P>"));

    const QFont buttonFont = arial(10, true);
    bOpretRet = makeButton(
        AdvPanel3, QStringLiteral("bOpretRet"), QStringLiteral("&Opret / ret aftale"), QRect(8, 8, 169, 25));
    Button1
        = makeButton(AdvPanel3, QStringLiteral("Button1"), QStringLiteral("Slet"), QRect(180, 8, 150, 25));
    bMultiUser = makeButton(
        AdvPanel3, QStringLiteral("bMultiUser"), QStringLiteral("O&pdater"), QRect(334, 8, 150, 25));
    for (QPushButton *b : { bOpretRet, Button1, bMultiUser })
        b->setFont(buttonFont);

    SpeedButton2 = new QToolButton(AdvPanel3);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("−")); // narrow the zoomed column again
    SpeedButton1 = new QToolButton(AdvPanel3);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("+")); // widen the selected column
    for (QToolButton *b : { SpeedButton1, SpeedButton2 }) {
        b->setFont(arial(14, true));
        b->setAutoRaise(true);
        b->resize(41, 33);
    }
    connect(AdvPanel3, &BannerPanel::resized, this, &TfrmMirvo::AdvPanel3Resize);
}

// A panel 1000 wide puts SpeedButton2 at x 912 and SpeedButton1 at x 955. Each button is 41 wide,
// which leaves a 2-pixel gap between them and 4 pixels at the right edge.
void TfrmMirvo::AdvPanel3Resize(int width)
{
    SpeedButton2->move(width - 88, 4);
    SpeedButton1->move(width - 45, 4);
}

// The planner sits in gridArea, and dbDayScr feeds it rows. The right panel holds the three month
// calendars and the resource group. Only Calender1 marks its selection, and RightPanel::setParts
// arranges the four parts.
void TfrmMirvo::buildBody()
{
    gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("gridArea"));
    // The layout is created with gridArea as its parent, which installs it there, so
    // gridArea->layout() returns it.
    new QVBoxLayout(gridArea);
    gridArea->layout()->setContentsMargins(0, 0, 0, 0);
    DBPlanner1 = new PlannerGrid(gridArea);
    DBPlanner1->setRegionalSettings(m_environment.regional);
    DBPlanner1->setClock(m_environment.now);
    gridArea->layout()->addWidget(DBPlanner1);
    dbDayScr = new DayScheduleFeed(DBPlanner1, this);
    dbDayScr->setObjectName(QStringLiteral("dbDayScr"));

    AdvPanel2 = new RightPanel(this);
    Calender1 = new MonthCalendar(m_environment.regional.locale, true, AdvPanel2);
    Calender1->setObjectName(QStringLiteral("Calender1"));
    Calender2 = new MonthCalendar(m_environment.regional.locale, false, AdvPanel2);
    Calender2->setObjectName(QStringLiteral("Calender2"));
    Calender3 = new MonthCalendar(m_environment.regional.locale, false, AdvPanel2);
    Calender3->setObjectName(QStringLiteral("Calender3"));
    Calender2->setSelectionShown(false);
    Calender3->setSelectionShown(false);

    ResGroup = new QGroupBox(AdvPanel2);
    ResGroup->setObjectName(QStringLiteral("ResGroup"));
    ResGroup->setFont(arial(8, true));
    DbMekLookUp = new QComboBox(ResGroup);
    DbMekLookUp->setObjectName(QStringLiteral("DbMekLookUp"));
    DbMekLookUp->setFont(arial(8));
    DbMekLookUp->setGeometry(5, 19, 158, 22);
    bMekTilbage = makeButton(
        ResGroup, QStringLiteral("bMekTilbage"), QStringLiteral("Tilbage"), QRect(6, 44, 75, 25));
    bMekTilbage->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    bMekFrem
        = makeButton(ResGroup, QStringLiteral("bMekFrem"), QStringLiteral("Frem"), QRect(88, 44, 75, 25));
    bMekFrem->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    bMekFrem->setLayoutDirection(Qt::RightToLeft); // arrow on the right of the text
    for (QPushButton *b : { bMekTilbage, bMekFrem })
        b->setFont(arial(8, true));
    AdvPanel2->setParts(Calender1, Calender2, Calender3, ResGroup);
}

// Runs last in FormCreate, after qMek and qAftaler exist, because it connects signals from qMek
// and from widgets that need the data objects. Using this as the context object drops every
// connection when the window is destroyed.
void TfrmMirvo::connectCommands()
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
    connect(m_menu.VisMode[0], &QAction::triggered, this, viewCommand([this] { VisMode1Click(); }));
    connect(m_menu.VisMode[1], &QAction::triggered, this, viewCommand([this] { VisMode2Click(); }));
    connect(m_menu.VisMode[2], &QAction::triggered, this, viewCommand([this] { VisMode3Click(); }));
    // Every day and resource item shares one handler, and each passes its own QAction so the
    // handler can tell which item was chosen.
    for (QAction *item : m_menu.Days)
        connect(item, &QAction::triggered, this, viewCommand([this, item] { N1Dag1Click(item); }));
    for (QAction *item : m_menu.Resources)
        connect(item, &QAction::triggered, this, viewCommand([this, item] { VisRes1Click(item); }));
    connect(m_menu.Aftaler1, &QAction::triggered, this, guard([this] { Aftaler1Click(); }));
    connect(m_menu.Udskriv1, &QAction::triggered, this, guard([this] { Udskriv1Click(); }));

    connect(bOpretRet, &QPushButton::clicked, this, guard([this] { bOpretRetClick(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(bMultiUser, &QPushButton::clicked, this, guard([this] { bMultiUserClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guard([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guard([this] { SpeedButton2Click(); }));
    connect(bMekTilbage, &QPushButton::clicked, this, guard([this] { bMekTilbageClick(); }));
    connect(bMekFrem, &QPushButton::clicked, this, guard([this] { bMekFremClick(); }));
    // activated reports a row of the combo box, and qMek->mekKeyAt turns that row into the
    // resource key the picker stores.
    connect(DbMekLookUp, &QComboBox::activated, this,
        guard([this](int row) { setPickerValue(qMek->mekKeyAt(row)); }));
    connect(qMek, &QAbstractItemModel::modelReset, this, guard([this] { restorePicker(); }));

    // A right-click on empty planner space and a double-click on a cell both open create/edit. A
    // right-click or double-click on an item both hand that item's key to
    // DBPlanner1ItemRightClick.
    connect(DBPlanner1, &PlannerGrid::plannerRightClick, this, guard([this] { bOpretRetClick(); }));
    connect(DBPlanner1, &PlannerGrid::itemRightClick, this,
        guard([this](const QString &key) { DBPlanner1ItemRightClick(key); }));
    connect(DBPlanner1, &PlannerGrid::cellDoubleClicked, this, guard([this] { bOpretRetClick(); }));
    connect(DBPlanner1, &PlannerGrid::itemDoubleClicked, this,
        guard([this](const QString &key) { DBPlanner1ItemRightClick(key); }));
    connect(DBPlanner1, &PlannerGrid::plannerNext, this, guard([this] { DBPlanner1PlannerNext(); }));
    connect(DBPlanner1, &PlannerGrid::plannerPrevious, this, guard([this] { DBPlanner1PlannerNext(); }));
    connect(DBPlanner1, &PlannerGrid::todayRequested, this,
        guard([this](const QDate &today) { showToday(today); }));
    connect(dbDayScr, &DayScheduleFeed::itemsRead, this, guard([this] { ApplyTimeLayout(); }));

    // For each calendar the clicked calendar is marked as selected first, and then the grid moves
    // to the picked date.
    for (MonthCalendar *calendar : { Calender1, Calender2, Calender3 }) {
        connect(calendar, &MonthCalendar::dayPicked, this, guard([this, calendar](const QDate &date) {
            CalenderDaySelect(calendar);
            Calender1DayChange(date);
        }));
    }
    connect(Calender1, &MonthCalendar::monthBrowsed, this,
        guard([this](int year, int month) { Calender1MonthChange(year, month); }));
}

// Must run before m_texts.open in FormCreate, which needs m_languageNumber. It also has to install
// Qt's translation before any window or message box appears.
void TfrmMirvo::SelectLanguage()
{
    const LanguageChoice choice
        = ::SelectLanguage(m_environment.programFolder, m_environment.commonDataFolder);
    LanguageCode = choice.code;
    m_languageNumber = choice.number;
    // Qt's own texts (message box buttons, print dialog) follow before any window shows.
    installQtTranslations(LanguageCode);
}

bool TfrmMirvo::FormCreate()
{
    SelectLanguage();

    const QDate today = m_environment.today();
    for (MonthCalendar *c : { Calender1, Calender2, Calender3 })
        c->setToday(today);
    TimeList = buildTimeList();
    // The three calendars show consecutive months, for example November, December and January.
    Calender1->setDate(today);
    Calender2->setDate(today.addMonths(1));
    Calender3->setDate(today.addMonths(2));

    // An empty server string means a local database file. locateDatabase is given a test that
    // accepts a path only if it names an existing file.
    const IniFile settings(settingsFilePath(m_environment.programFolder));
    // A configured server takes the place of the database file.
    const QString server = readServerConnection(settings);
    if (server.isEmpty())
        m_databasePath = locateDatabase(readDatabaseFolder(settings), m_environment.programFolder,
            [](const QString &path) { return QFileInfo(path).isFile(); });
    // With no server and no file found there is nothing to open, so start-up fails here.
    if (server.isEmpty() && m_databasePath.isEmpty()) {
        Messages::show(QStringLiteral("No Database found "));
        return false;
    }
    // Both kinds of opening, and opening the text table, report failure by throwing MirvoError;
    // its message goes into the second part of the box.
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
    // Installed only after m_texts is open, because the indicator gets its texts through
    // LookupText.
    WaitIndicator::install(this, [this](int number) { return LookupText(number); });
    // The rest of the setup runs inside Messages::guarded, and FormCreate returns guarded's
    // result. A database error here is therefore shown and counted as a failed start-up.
    return Messages::guarded([&] {
        const QSqlDatabase db = m_connection.database();
        m_appointments = std::make_unique<AppointmentStore>(db);
        m_resources = std::make_unique<ResourceStore>(db);
        qAftaler = new AppointmentQuery(db, this);
        qMek = new ResourceQuery(db, this);
        connect(qAftaler, &AppointmentQuery::reopened, this, Messages::guard([this] { qAftalerReopened(); }));
        // The picker lists qMek's rows and shows the NameColumn of each.
        DbMekLookUp->setModel(qMek);
        DbMekLookUp->setModelColumn(ResourceQuery::NameColumn);

        dbDayScr->setDatabase(db);
        dbDayScr->setResourceMap(ResourceMap());
        DBPlanner1->setNumberOfDays(5);
        qAftaler->reopen(0, 0);
        qMek->reopen();
        DBPlanner1->setDay(today);
        // The picker starts at the first resource's key, or at 0 when qMek has no rows.
        setPickerValue(qMek->count() > 0 ? qMek->mekKeyAt(0) : 0);
        // Wired only now, once qMek and qAftaler exist, because connectCommands connects signals
        // from both.
        connectCommands();
    });
}

// Needs the objects FormCreate made: qMek, m_resources and the open connection. Each window is
// created with this as its parent, so it lives as long as the main window. When frmAftaler closes,
// qAftaler is reopened with its current resource bounds so the grid picks up any edits.
void TfrmMirvo::createWindows()
{
    using Messages::guard;
    frmRessourcer = new TfrmRessourcer(qMek, m_resources.get(), this, this);
    frmAftaler = new TfrmAftaler(m_connection.database(), m_environment.regional, this);
    frmAftaler->setTextLookup([this](int number) { return LookupText(number); });
    frmRessourcer->setTextLookup([this](int number) { return LookupText(number); });
    connect(frmAftaler, &TfrmAftaler::FormClose, this,
        guard([this] { qAftaler->reopen(qAftaler->minMek(), qAftaler->maxMek()); }));
    frmArbejdstider = new TfrmArbejdstider(m_connection.database(), m_environment.programFolder, this, this);
    frmIndstillinger = new TfrmIndstillinger(m_environment.programFolder, this, this);
    frmUdskriv = new TfrmUdskriv(this);
    frmAftaleTekst = new TfrmAftaleTekst(m_environment.regional, this);
    frmAftaleTekst->setResourceModel(qMek);
    frmAbout = new TfrmAbout(this);
    connect(m_menu.About1, &QAction::triggered, this, guard([this] { frmAbout->exec(); }));
    connect(m_menu.Arbejdstider1, &QAction::triggered, this, guard([this] { Arbejdstider1Click(); }));
    connect(m_menu.Kartotek1, &QAction::triggered, this, guard([this] { Kartotek1Click(); }));
    connect(m_menu.Indstillinger1, &QAction::triggered, this, guard([this] { frmIndstillinger->exec(); }));
}

// m_shown limits this to the first show. Later shows, for example after the window is minimised
// and restored, neither recentre it nor reapply the texts and preferences.
void TfrmMirvo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
    Messages::guarded([this] { FormShow(); });
}

// Puts the texts on this window and on each secondary window, so createWindows must have run
// before the first show. The title comes from text 60.
void TfrmMirvo::FormShow()
{
    ApplyTexts({ this, frmRessourcer, frmAftaler, frmArbejdstider, frmIndstillinger, frmUdskriv,
                   frmAftaleTekst, frmAbout },
        [this](int number) { return LookupText(number); });
    setWindowTitle(LookupText(60));
    const IniFile settings(settingsFilePath(m_environment.programFolder));
    const DisplayPreferences preferences = readDisplayPreferences(settings);
    UseOpeningHours = preferences.useOpeningHours;
    TimeUnit = preferences.timeUnit;
    // The layout is copied, only its two display rows are changed, and it is written back, so
    // every other field stays as the planner had it.
    TimeLayout rows = DBPlanner1->timeLayout();
    rows.displayStart = preferences.provisionalStartRow;
    rows.displayEnd = preferences.provisionalStopRow;
    DBPlanner1->setTimeLayout(rows);
    DBPlanner1->setDisplayScale(preferences.cellHeight);
    StartSlot = preferences.startSlot;
    StopSlot = preferences.stopSlot;
    // When autoWidth is on, zero widths are passed and the zoom buttons are hidden. When it is
    // off, the stored widths are used and the zoom buttons are shown.
    if (preferences.autoWidth)
        setColumnWidths(0, 0);
    else
        setColumnWidths(preferences.cellWidth, preferences.zoomWidth);
    setZoomButtonsVisible(!preferences.autoWidth);
    setRefreshButtonVisible(preferences.multiUser);
    // The refresh button shows in multi-user use, and automatic refresh depends on liveUpdatesOn
    // combining the multi-user and auto-refresh preferences.
    setAutoRefresh(liveUpdatesOn(preferences.multiUser, preferences.autoRefresh));
    setExtraFeatures(preferences.extras);

    // These run after all the preferences above are set: the opening hours load first, then the
    // time layout is applied, and the grid is reread last.
    LoadOpeningHours();
    ApplyTimeLayout();
    rereadGrid();
}
