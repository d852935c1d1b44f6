// The main window's appointment commands: create or edit, delete, the right-clicks and the
// appointment list.

#include "appointments/appointmentdialog.h"
#include "appointments/appointmentform.h"
#include "appointments/appointmentlistwindow.h"
#include "appointments/colourpicker.h"
#include "appointments/conflictquestion.h"
#include "data/appointment.h"
#include "data/appointmentconflict.h"
#include "data/appointmentstore.h"
#include "data/resourcewindow.h"
#include "mainwindow.h"
#include "platform/wallclock.h"
#include "schedule/plannergrid.h"

void MainWindow::createOrEditAppointment()
{
    const TimeLayout &rows = m_grid->timeLayout();
    const QChar separator = m_environment.regional.timeSeparator;
    m_appointmentDialog->setTimeChoices(
        rowTimes(rows.displayStart, rows.displayEnd, rows.displayUnit, separator));

    const std::optional<AppointmentItem> item = m_grid->selectedItem();
    if (item) {
        m_appointmentDialog->setHeading(item->caption);
        m_appointmentDialog->setTextLines(item->text);
        m_appointmentDialog->setColor(int(item->colour));
        m_appointmentDialog->setStartText(m_grid->selectedStartText());
        m_appointmentDialog->setEndText(m_grid->selectedEndText());
        m_appointmentDialog->setDate(item->start.date());
        // The appointment keeps its own resource, also where a column shows several.
        m_appointmentDialog->setResourceValue(QString::number(item->resource));
    } else {
        const int p = m_grid->selectedPosition();
        const QDateTime start = m_grid->cellTime(p, m_grid->selectionStartRow());
        const QDateTime end = m_grid->cellTime(p, m_grid->selectionEndRow());
        m_appointmentDialog->setColor(ColourPicker::SkyBlue);
        m_appointmentDialog->setHeading(QString());
        m_appointmentDialog->setTextLines({});
        m_appointmentDialog->setStartText(cellTimeText(start.time(), separator));
        m_appointmentDialog->setEndText(cellTimeText(end.time(), separator));
        m_appointmentDialog->setDate(start.date());
        m_appointmentDialog->setResourceValue(
            QString::number(m_resourceWindow->firstResource() + m_grid->columnSlot(p)));
    }

    // An edit is saved only over the row as it was read: a change another workstation made
    // since is put to the user, never silently overwritten.
    std::optional<Appointment> read;
    if (item && !item->key.isEmpty())
        read = readRow(*item);
    // Saved while the dialog is still open: should the database refuse, the dialog stays with
    // everything the user typed.
    m_appointmentDialog->setAcceptStep([this, read] {
        const QDate date = m_appointmentDialog->date();
        Appointment values;
        values.start = wallClock(date, storedTime(m_appointmentDialog->startText(), m_environment.regional));
        values.end = wallClock(date, storedTime(m_appointmentDialog->endText(), m_environment.regional));
        // An end at 00:00 after a later start is the midnight that ends the day; on the same
        // date it would end before it starts, and the grid could never show it.
        if (values.end.time() == QTime(0, 0) && values.start.time() > QTime(0, 0))
            values.end = values.end.addDays(1);
        values.notes = m_appointmentDialog->text();
        values.subject = m_appointmentDialog->heading();
        values.color = m_appointmentDialog->color();
        values.mek = resourceNumber(m_appointmentDialog->resourceValue());
        if (!read) {
            m_appointments->save(std::nullopt, values);
            return;
        }
        // Taking the other version closes the dialog too; the grid then shows what is stored.
        AppointmentConflicts(m_connection.database()).save(*read, values, [this](StoredRow found) {
            return askSaveConflict(
                found, [this](int number) { return lookupText(number); }, m_appointmentDialog);
        });
    });
    const int result = m_appointmentDialog->exec();
    m_appointmentDialog->setAcceptStep({});
    if (result == QDialog::Accepted)
        m_resourceWindow->reopen(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    m_grid->unselectAll();
}

void MainWindow::deleteAppointment()
{
    const std::optional<AppointmentItem> item = m_grid->selectedItem();
    if (!item)
        return;
    // A row another workstation changed since it was shown is deleted only when the user says
    // so; one already deleted there is simply gone.
    AppointmentConflicts(m_connection.database()).remove(readRow(*item), [this](StoredRow) {
        return askDeleteChanged([this](int number) { return lookupText(number); }, this);
    });
    m_resourceWindow->reopen(m_resourceWindow->firstResource(), m_resourceWindow->lastResource());
    m_grid->unselectAll();
}

void MainWindow::editAppointment(const QString &key)
{
    m_grid->unselectAll();
    m_grid->selectItem(key);
    createOrEditAppointment();
}

void MainWindow::openAppointmentList()
{
    const std::optional<AppointmentItem> item = m_grid->selectedItem();
    m_appointmentList->suggestFindDate(m_grid->day());
    m_appointmentList->open(
        m_resourceWindow->firstResource(), m_resourceWindow->lastResource(), item ? item->key : QString());
    m_appointmentList->exec();
    if (const std::optional<Appointment> chosen = m_appointmentList->takeChosen())
        showAppointment(*chosen);
}
