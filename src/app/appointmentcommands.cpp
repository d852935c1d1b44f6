#include "appointmentcommands.h"

#include "appointments/appointmentchanges.h"
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentdraft.h"
#include "appointments/appointmentform.h"
#include "appointments/appointmentlistwindow.h"
#include "appointments/conflictquestion.h"
#include "appointments/repeatfield.h"
#include "appointments/seriessave.h"
#include "bookingchecks.h"
#include "data/appointment.h"
#include "plannerdata.h"
#include "platform/errors.h"
#include "schedule/dayschedulefeed.h"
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
{
    // The grid marks the occurrences of repeating bookings and says their rule in the tooltip.
    m_data.feed()->setItemDescriber([this](std::vector<AppointmentItem> &items) {
        try {
            m_data.appointmentChanges().series().describe(items, m_regional, m_lookupText);
        } catch (const MirvoError &) {
            // Without their marks the appointments are still shown as they are.
        }
    });
}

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
    SeriesChanges &series = m_data.appointmentChanges().series();
    const SeriesEditing editing = seriesEditing(series, read ? read->key : QString());
    shown.repeat = editing.shown;
    dialog->repeatField()->setTexts(m_lookupText);
    dialog->repeatField()->setVisible(series.isEnabled());
    dialog->setDraft(shown);
    // Saved while the dialog is still open: should the database refuse, or the user answer no
    // to a question, the dialog stays with everything the user typed.
    dialog->setAcceptStep([this, dialog, read, editing](const AppointmentDraft &typed) {
        AppointmentDraft draft = typed;
        if (m_checks)
            m_checks->prepareSave(draft);
        const Appointment values = draftAppointment(draft, m_regional);
        AppointmentChanges &changes = m_data.appointmentChanges();
        const ConflictQuestion ask
            = [this, dialog](StoredRow found) { return askSaveConflict(found, m_lookupText, dialog); };
        const std::optional<Appointment> opened = read ? std::optional<Appointment>(*read) : std::nullopt;
        if (saveRepeating(changes.series(), editing, opened, values, draft.repeat, ask, m_lookupText, dialog))
            return;
        if (!read) {
            changes.create(values);
            return;
        }
        // Taking the other version closes the dialog too; the grid then shows what is stored.
        changes.edit(*read, values, ask);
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
    // "Denne og fremtidige" and "Alle" of a repeating booking are deleted by the question's answer.
    const std::optional<SeriesScope> scope
        = deleteRepeating(m_data.appointmentChanges().series(), *item, m_lookupText, m_windows.parent);
    if (scope && *scope != SeriesScope::OnlyThis) {
        m_grid->unselectAll();
        return;
    }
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
