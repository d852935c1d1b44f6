/*
 * Opens the history window from the Data menu or from the appointment dialog's button, both
 * guarded so that failures show as messages. The window is made on the first opening from
 * PlannerData's history, change sources and resource list, then reused. Each opening parents it
 * over the caller and loads it for today and the row key. It then runs modally and, if resources
 * were restored, calls the callback.
 */
#include "historycommands.h"

#include "admin/historymodel.h"
#include "admin/historywindow.h"
#include "appointments/appointmentdialog.h"
#include "plannerdata.h"
#include "platform/messages.h"
#include "schedule/plannergrid.h"

#include <QAction>

HistoryCommands::HistoryCommands(PlannerData &data, Controls controls, RegionalSettings regional,
    TextLookup texts, std::function<QDate()> today, std::function<void()> resourcesRestored)
    : m_data(data)
    , m_controls(controls)
    , m_regional(std::move(regional))
    , m_texts(std::move(texts))
    , m_today(std::move(today))
    , m_resourcesRestored(std::move(resourcesRestored))
{
    QObject::connect(
        m_controls.menuItem, &QAction::triggered, m_controls.parent, Messages::guard([this] { openAll(); }));
    QObject::connect(m_controls.dialog, &AppointmentDialog::historyRequested, m_controls.dialog,
        Messages::guard([this] { openForShownAppointment(); }));
}

HistoryCommands::~HistoryCommands() = default;

void HistoryCommands::setEnabled(bool on)
{
    m_enabled = on;
    m_controls.menuItem->setVisible(on);
    m_controls.dialog->setHistoryButtonShown(on);
}

void HistoryCommands::openAll()
{
    // An empty key opens the window on every row rather than on one appointment's row.
    open(QString(), m_controls.parent);
}

void HistoryCommands::openForShownAppointment()
{
    const std::optional<AppointmentItem> item = m_controls.grid->model().selectedItem();
    // With no selected item the key is empty, so every change shows.
    open(item ? item->key : QString(), m_controls.dialog);
}

void HistoryCommands::open(const QString &rowKey, QWidget *over)
{
    // While disabled nothing opens, and the window is never made.
    if (!m_enabled)
        return;
    if (!m_window)
        m_window = new HistoryWindow(m_data.makeHistory(m_regional, m_texts), &m_data.appointmentChanges(),
            &m_data.resourceChanges(), m_data.resourceList(), m_regional, m_texts, m_controls.parent);
    // Over the dialog when asked from there, so that it shows on top of it.
    m_window->setParent(over, m_window->windowFlags());
    m_window->open(m_today(), rowKey);
    m_window->exec();
    if (m_window->resourcesRestored())
        m_resourcesRestored();
}
