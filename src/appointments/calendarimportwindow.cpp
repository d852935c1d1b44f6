/*
 * Shows what importing a calendar into one resource would do, before anything is written. Picking
 * a resource calls the planner for it. showPlan then fills a table with each planned booking's
 * outcome, start, end and heading, and sets the summary counts. Importing is enabled only when
 * something would be added or changed; the last plan shown stays in m_plan.
 */
#include "calendarimportwindow.h"

#include "data/calendartexts.h"
#include "platform/messages.h"
#include "resourcelookup.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Maps each outcome to the id of its text; a value outside the enum falls back to the Added text.
int kindText(PlannedBooking::Kind kind)
{
    switch (kind) {
    case PlannedBooking::Kind::Added:
        return CalendarText::Added;
    case PlannedBooking::Kind::Changed:
        return CalendarText::Changed;
    case PlannedBooking::Kind::Unchanged:
        return CalendarText::Unchanged;
    case PlannedBooking::Kind::KeptEdited:
        return CalendarText::KeptEdited;
    case PlannedBooking::Kind::KeptDeleted:
        return CalendarText::KeptDeleted;
    case PlannedBooking::Kind::Cancelled:
        return CalendarText::Cancelled;
    }
    return CalendarText::Added;
}

} // namespace

CalendarImportWindow::CalendarImportWindow(std::function<ImportPlan(int)> plan, QAbstractItemModel *resources,
    RegionalSettings regional, std::function<QString(int)> texts, QWidget *parent)
    : QDialog(parent)
    , m_planner(std::move(plan))
    , m_regional(std::move(regional))
    , m_texts(std::move(texts))
    , m_resource(new ResourceLookup(this))
    , m_rows(new QTableWidget(0, 4, this))
    , m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCalendarImport"));
    setWindowTitle(m_texts(CalendarText::ImportCaption));
    resize(640, 420);
    auto *column = new QVBoxLayout(this);
    auto *resourceRow = new QHBoxLayout;
    auto *resourceLabel = new QLabel(m_texts(CalendarText::Resource), this);
    resourceLabel->setBuddy(m_resource);
    m_resource->setObjectName(QStringLiteral("cbImportResource"));
    m_resource->setResourceModel(resources);
    resourceRow->addWidget(resourceLabel);
    resourceRow->addWidget(m_resource, 1);
    column->addLayout(resourceRow);

    m_rows->setObjectName(QStringLiteral("gridImportRows"));
    m_rows->setHorizontalHeaderLabels(
        { m_texts(CalendarText::StatusColumn), m_texts(CalendarText::StartColumn),
            m_texts(CalendarText::EndColumn), m_texts(CalendarText::HeadingColumn) });
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->verticalHeader()->hide();
    m_rows->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_rows, 1);
    m_summary->setObjectName(QStringLiteral("lbImportSummary"));
    column->addWidget(m_summary);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_import = buttons->addButton(m_texts(CalendarText::ImportButton), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("bImport"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    // The lookup's value is the resource number as text; when no resource is picked the value is
    // empty and nothing is planned.
    connect(m_resource, &QComboBox::activated, this, Messages::guard([this] {
        const QString value = m_resource->value();
        if (!value.isEmpty())
            showPlan(value.toInt());
    }));
}

void CalendarImportWindow::showPlan(int resource)
{
    m_plan = m_planner(resource);
    // Setting the lookup keeps it naming the resource whose plan is shown, also when showPlan is
    // called directly.
    m_resource->setValue(QString::number(resource));
    // Sizing first keeps every setItem in range and drops rows left over from an earlier, longer
    // plan.
    m_rows->setRowCount(static_cast<int>(m_plan.bookings.size()));
    int row = 0;
    for (const PlannedBooking &b : m_plan.bookings) {
        const auto when = [this](const QDateTime &t) {
            return m_regional.formatShortDate(t.date()) + QLatin1Char(' ')
                + m_regional.formatShortTime(t.time());
        };
        // Only the wanted booking is shown, with its times in the regional short date and time
        // formats.
        const QStringList cells { m_texts(kindText(b.kind)), when(b.wanted.start), when(b.wanted.end),
            b.wanted.heading };
        for (int c = 0; c < cells.size(); ++c)
            m_rows->setItem(row, c, new QTableWidgetItem(cells[c]));
        ++row;
    }
    m_rows->resizeColumnsToContents();
    const ImportCounts counts = m_plan.counts();
    // The summary's placeholders take added, changed and unchanged, in that order.
    m_summary->setText(
        m_texts(CalendarText::Summary).arg(counts.added).arg(counts.changed).arg(counts.unchanged));
    // With nothing added or changed there is nothing to write, so the import button is disabled.
    m_import->setEnabled(counts.added + counts.changed > 0);
}
