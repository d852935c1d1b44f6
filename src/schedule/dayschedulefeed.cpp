/*
 * Reads one view's appointments from the database and replaces the grid's items with them. read()
 * compares the requested span with the one the grid shows and clears the grid when they differ. It
 * then reads the resource window's rows over whole days and optionally attaches booking details
 * and customer labels. Finally it lets the describer adjust the items, hands them to the grid and
 * records the span as shown.
 */
#include "dayschedulefeed.h"

#include "data/bookingdetailsstore.h"
#include "data/connectiontexts.h"
#include "data/schedulerange.h"
#include "plannergrid.h"
#include "platform/wallclock.h"

#include <QScopeGuard>

DayScheduleFeed::DayScheduleFeed(PlannerGrid *grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{ }

void DayScheduleFeed::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

void DayScheduleFeed::read(const PlannerView &view)
{
    if (!m_grid)
        return;
    const ReadSpan span { view.day, view.numberOfDays, view.firstResource, view.lastResource };
    // A changed span clears the grid at once, so a read that throws later leaves no items of other
    // days or resources on screen.
    if (!(m_shown == span)) {
        m_grid->clearItems();
        m_shown.reset();
    }
    if (!m_db.isValid())
        return;
    bool read = false;
    // Runs on every exit after this point, including an exception from the database, and sets the
    // unread notice unless the rows arrived.
    const auto unread = qScopeGuard([&] {
        if (!read)
            m_grid->setUnreadNotice(ConnectionTexts::text(ConnectionTexts::NotRead));
    });
    const QDateTime from = wallClock(span.day, QTime(0, 0));
    // The window covers whole days from local midnight of the first day, so appointments
    // overlapping any shown day are included.
    const QDateTime to = from.addDays(span.days);
    std::vector<Appointment> rows = readScheduleRange(m_db, span.firstResource, span.lastResource, from, to);
    QHash<QString, Customer> customers;
    if (m_readsDetails) {
        QStringList keys;
        for (const Appointment &row : rows)
            keys << row.key;
        const BookingDetailsStore store(m_db);
        const QHash<QString, BookingDetails> details = store.findAll(keys);
        for (Appointment &row : rows)
            row.details = details.value(row.key);
        customers = store.customersOf(keys);
    }
    read = true;
    std::vector<AppointmentItem> items;
    items.reserve(rows.size());
    for (Appointment &row : rows) {
        items.push_back(appointmentItem(std::move(row)));
        // Customer labels are matched by item key; items without a customer entry keep their label
        // unset.
        const auto customer = customers.constFind(items.back().key);
        if (customer != customers.cend())
            items.back().customer = customerLabel(*customer);
    }
    if (m_describe)
        m_describe(items);
    // The selection goes with the items read before, as it does with a new span.
    m_grid->clearItems();
    m_grid->setItems(std::move(items));
    m_grid->setUnreadNotice(QString());
    m_shown = span;
    emit itemsRead();
}
