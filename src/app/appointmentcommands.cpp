#include "appointmentcommands.h"

#include "appointments/appointmentchanges.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentdraft.h"
#include "appointments/appointmentform.h"
#include "appointments/appointmentlistwindow.h"
#include "appointments/conflictquestion.h"
#include "bookingchecks.h"
#include "data/appointment.h"
#include "plannerdata.h"
#include "schedule/plannergrid.h"
#include "viewdisplay.h"

AppointmentCommands::AppointmentCommands(ViewDisplay &display, PlannerData &data, PlannerGrid *grid,
    Windows windows, RegionalSettings regional, std::function<QString(int)> lookupText)
    : m_display(display)
    , m_data(data)
    , m_grid(grid)
    , m_windows(windows)
    , m_regional(std::move(regional))
    , m_lookupText(std::move(lookupText))
{ }

void AppointmentCommands::createOrEditAppointment()
{
    AppointmentDialog *dialog = m_windows.dialog;
    const GridModel &grid = m_grid->model();
    const TimeLayout &rows = grid.timeLayout();
    const QChar separator = m_regional.timeSeparator;
    dialog->setTimeChoices(rowTimes(rows.displayStart, rows.displayEnd, rows.displayUnit, separator));

    const GridPick pick = grid.pick();
    // An edit is saved only over the row as it was read: a change another workstation made
    // since is put to the user, never silently overwritten.
    const std::optional<AppointmentItem> read = pick.isAppointment() ? grid.selectedItem() : std::nullopt;
    AppointmentDraft shown = read ? appointmentDraft(*read, separator) : newAppointmentDraft(pick, separator);
    if (m_checks)
        m_checks->fillDraft(shown);
    dialog->setBookingChoices(m_checks ? m_checks->choices() : std::nullopt);
    dialog->setDraft(shown);
    // Saved while the dialog is still open: should the database refuse, or the user answer no
    // to a question, the dialog stays with everything the user typed.
    dialog->setAcceptStep([this, dialog, read](const AppointmentDraft &typed) {
        AppointmentDraft draft = typed;
        if (m_checks)
            m_checks->prepareSave(draft);
        const Appointment values = draftAppointment(draft, m_regional);
        AppointmentChanges &changes = m_data.appointmentChanges();
        if (!read) {
            changes.create(values);
            return;
        }
        // Taking the other version closes the dialog too; the grid then shows what is stored.
        changes.edit(*read, values,
            [this, dialog](StoredRow found) { return askSaveConflict(found, m_lookupText, dialog); });
    });
    dialog->exec();
    dialog->setAcceptStep({});
    m_grid->unselectAll();
}

void AppointmentCommands::deleteAppointment()
{
    const std::optional<AppointmentItem> item = m_grid->model().selectedItem();
    if (!item)
        return;
    // A row another workstation changed since it was shown is deleted only when the user says
    // so; one already deleted there is simply gone.
    m_data.appointmentChanges().remove(
        *item, [this](StoredRow) { return askDeleteChanged(m_lookupText, m_windows.parent); });
    m_grid->unselectAll();
}

void AppointmentCommands::editAppointment(const QString &key)
{
    m_grid->unselectAll();
    m_grid->selectItem(key);
    createOrEditAppointment();
}

void AppointmentCommands::openAppointmentList()
{
    const std::optional<AppointmentItem> item = m_grid->model().selectedItem();
    const PlannerView &view = m_display.view();
    m_windows.list->suggestFindDate(view.day);
    m_windows.list->open(view.firstResource, view.lastResource, item ? item->key : QString());
    m_windows.list->exec();
    const std::optional<Appointment> chosen = m_windows.list->takeChosen();
    if (!chosen || !m_showInView)
        return;
    m_showInView(chosen->resource, chosen->start.date());
    m_grid->unselectAll();
    if (m_grid->selectItem(chosen->key))
        m_grid->revealSelection();
}
