/*
 * Connects calendar export and import, and publishing to a calendar server, to the planner. The
 * constructor hooks up the two menu actions and nudges the publisher on every appointment change.
 * It also gives the settings window a step that opens the server window and a source for its state
 * line. setEnabled shows the menu items and restarts publishing when the flag flips.
 * restartPublishing reads the server settings from the ini file and the password asynchronously,
 * then creates and starts a publisher whose state changes update that line. m_passwordRead counts
 * restarts, so a late password answer from an earlier restart is dropped.
 */
#include "calendarcommands.h"

#include "admin/calendarserverwindow.h"
#include "admin/settingswindow.h"
#include "appointments/appointmentchanges.h"
#include "appointments/calendarimportwindow.h"
#include "appointments/colourpicker.h"
#include "data/caldav/calendarpublisher.h"
#include "data/calendartexts.h"
#include "data/ical/calendarfileerror.h"
#include "data/ical/exportfilter.h"
#include "data/openinghoursrow.h"
#include "data/resourcelistmodel.h"
#include "plannerdata.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/passwordstore.h"
#include "platform/wallclock.h"
#include "schedule/alldayhours.h"
#include "schedule/openinghours.h"
#include "settings/calendarserversettings.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

CalendarCommands::CalendarCommands(PlannerData &data, Controls controls, Environment environment,
    TextLookup texts, std::function<PlannerView()> view)
    : m_data(data)
    , m_controls(controls)
    , m_environment(std::move(environment))
    , m_texts(std::move(texts))
    , m_view(std::move(view))
{
    // save true asks for a file to write, false for one to read; an empty path means the user
    // cancelled, which the commands treat as doing nothing.
    m_chooseFile = [this](bool save, const QString &filter) {
        return save ? QFileDialog::getSaveFileName(m_controls.parent, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(m_controls.parent, QString(), QString(), filter);
    };
    connect(m_controls.exportItem, &QAction::triggered, this, Messages::guard([this] { exportShown(); }));
    connect(m_controls.importItem, &QAction::triggered, this, Messages::guard([this] { importFile(); }));
    connect(&m_data.appointmentChanges(), &AppointmentChanges::changed, this, [this] {
        // The publisher is null while publishing is off or its password has not been read.
        if (m_publisher)
            m_publisher->nudge();
    });
    m_controls.settings->setCalendarServerStep([this] { openServerWindow(); });
    m_controls.settings->setCalendarStateSource(
        [this] { return m_enabled ? m_data.publishState(m_environment.regional, m_texts) : QString(); });
    // Hidden until setEnabled(true).
    m_controls.exportItem->setVisible(false);
    m_controls.importItem->setVisible(false);
}

CalendarCommands::~CalendarCommands() = default;

void CalendarCommands::setEnabled(bool on)
{
    const bool was = m_enabled;
    // Prepared on every enable, but only a change of the flag restarts the publisher; a repeated
    // setEnabled(true) keeps the running one.
    if (on)
        m_data.preparePublishing();
    m_enabled = on;
    m_controls.exportItem->setVisible(on);
    m_controls.importItem->setVisible(on);
    if (on != was)
        restartPublishing();
}

void CalendarCommands::exportShown()
{
    if (!m_enabled)
        return;
    const QString path = m_chooseFile(true, m_texts(CalendarText::FileFilter));
    if (path.isEmpty())
        return;
    const PlannerView view = m_view();
    ExportFilter filter;
    // Inclusive range: for first 2 and last 4, resources 2, 3 and 4 are exported.
    for (int r = view.firstResource; r <= view.lastResource; ++r)
        filter.resources.append(r);
    filter.from = view.day;
    // The last shown day is inclusive: a 7-day view from day d ends at d plus 6 days.
    filter.to = view.day.addDays(view.numberOfDays - 1);
    // Written beside its name and put in place at the end: a failure leaves no half file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw MirvoError(out.errorString());
    const qint64 count = m_data.exportCalendar(filter, out);
    if (!out.commit())
        throw MirvoError(out.errorString());
    Messages::show(m_texts(CalendarText::Exported).arg(count).arg(QDir::toNativeSeparators(path)));
}

void CalendarCommands::importFile()
{
    if (!m_enabled)
        return;
    const QString path = m_chooseFile(false, m_texts(CalendarText::FileFilter));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MirvoError(file.errorString());
    const QByteArray bytes = file.readAll();
    const OpeningHours hours = loadOpeningHours(m_data.openingHours().readTimes(), true);
    const QDate today = m_environment.today();
    // The window calls this with a resource number to build a plan; bytes, hours and today are
    // captured by value, so the plan does not depend on the file staying open.
    const auto plan = [this, bytes, hours, today](int resource) {
        ImportOptions options;
        options.resource = resource;
        options.dayHours = [hours](const QDate &date) { return allDaySpan(hours, date); };
        // The import reaches two years past today, from midnight.
        options.horizon = wallClock(today.addYears(2), QTime(0, 0));
        options.colour = ColourPicker::SkyBlue;
        return m_data.planCalendarImport(bytes, options);
    };
    CalendarImportWindow window(
        plan, m_data.resourceList(), m_environment.regional, m_texts, m_controls.parent);
    try {
        // Only a file the calendar reader refuses is reported here; the import then ends with
        // nothing written, and other errors pass on.
        window.showPlan(m_view().firstResource);
    } catch (const CalendarFileError &e) {
        Messages::show(m_texts(CalendarText::FileRefused).arg(e.message()));
        return;
    }
    if (window.exec() != QDialog::Accepted)
        return;
    // Bookings are written only when the window is accepted.
    m_data.appointmentChanges().importBookings(window.plan());
}

void CalendarCommands::restartPublishing()
{
    // The old publisher goes first, so none runs while the password is read or while the settings
    // are incomplete.
    m_publisher.reset();
    // Bumping the counter makes any read still pending from an earlier restart stale.
    ++m_passwordRead;
    const CalendarServerSettings server
        = readCalendarServerSettings(IniFile(settingsFilePath(m_environment.programFolder)));
    if (!m_enabled || !server.isSet()) {
        showState();
        return;
    }
    const int reading = m_passwordRead;
    PasswordStore::read(PasswordStore::account(server.server, server.user), this,
        [this, reading, server](const QString &password, const QString &error) {
            // Example: restart 1 reads with reading 1, then restart 2 sets the counter to 2; when
            // read 1's answer arrives, 1 ≠ 2 and it is ignored. An answer is also ignored if
            // publishing was turned off in the meantime.
            if (reading != m_passwordRead || !m_enabled)
                return;
            if (!error.isEmpty()) {
                // A read failure goes to the state line, and no publisher is made.
                m_controls.settings->setCalendarState(m_texts(CalendarText::PasswordNotRead).arg(error));
                return;
            }
            m_publisher = m_data.makePublisher({ QUrl(server.server), server.user, password });
            connect(m_publisher.get(), &CalendarPublisher::stateChanged, this, [this] { showState(); });
            m_publisher->start();
        });
}

void CalendarCommands::openServerWindow()
{
    CalendarServerWindow window(m_environment.programFolder, m_texts, m_controls.settings);
    window.setStoreStep([this](const CalendarServerSettings &server, const QString &password) {
        // With no password typed, nothing is written to the store, and publishing restarts with
        // the password already stored.
        if (password.isEmpty()) {
            restartPublishing();
            return;
        }
        PasswordStore::write(
            PasswordStore::account(server.server, server.user), password, this, [this](const QString &error) {
                // A failed write is reported, but publishing restarts anyway with whatever
                // password the store holds.
                if (!error.isEmpty())
                    Messages::show(m_texts(CalendarText::PasswordNotStored).arg(error));
                restartPublishing();
            });
    });
    window.exec();
}

void CalendarCommands::showState()
{
    // Also reached from each publisher's stateChanged.
    try {
        m_controls.settings->setCalendarState(
            m_enabled ? m_data.publishState(m_environment.regional, m_texts) : QString());
    } catch (const MirvoError &) {
        // The database is away; the line shows again with the next state.
    }
}
