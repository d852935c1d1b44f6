/*
 * Draws the current time as a line from a minute clock and repaints as the minute changes: the
 * whole viewport on a new day, otherwise only the strips around the old and new line. marks()
 * gives the painter the grid model's today marks for the clock's minute. The today button triggers
 * showNow(), which ticks the clock, asks for today through todayRequested, then scrolls today's
 * first column and the line into view. The clock runs only while the line is shown.
 */
#include "gridnowline.h"

#include "minuteclock.h"
#include "plannergrid.h"
#include "todaybutton.h"

#include <QAction>
#include <QScrollBar>

GridNowLine::GridNowLine(PlannerGrid *grid)
    : QObject(grid)
    , m_grid(grid)
    , m_clock(new MinuteClock(this))
    , m_button(new TodayButton(grid))
{
    // Hidden until setShown(true), in step with m_shown starting false.
    m_button->hide();
    connect(m_clock, &MinuteClock::minuteChanged, this, &GridNowLine::minuteChanged);
    connect(m_button->action(), &QAction::triggered, this, &GridNowLine::showNow);
}

void GridNowLine::setShown(bool shown)
{
    // Setting the same state again restarts nothing and repaints nothing.
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_clock->setRunning(shown);
    m_button->setVisible(shown);
    m_grid->viewport()->update();
}

void GridNowLine::setClock(std::function<QDateTime()> now)
{
    m_clock->setClock(std::move(now));
}

TodayMarks GridNowLine::marks() const
{
    if (!m_shown || !m_clock->minute().isValid())
        return {};
    return m_grid->model().todayMarks(m_clock->minute());
}

void GridNowLine::minuteChanged(const QDateTime &previous, const QDateTime &current)
{
    m_button->setDate(current.date());
    // A new day moves the marks to other columns and headings.
    if (!previous.isValid() || previous.date() != current.date()) {
        m_grid->viewport()->update();
        return;
    }
    // Otherwise only the strips the line leaves and enters.
    const GridModel &model = m_grid->model();
    const GridGeometry g = m_grid->geometry();
    QRegion strips;
    // The old minute's strip erases the line and the new one's draws it; a minute outside the
    // shown rows or a day with no column shown adds nothing.
    for (const QDateTime &minute : { previous, current }) {
        const std::optional<qreal> y = nowLineY(g, model.timeLayout(), minute.time());
        const std::vector<int> columns = todayColumns(model.columnLayout(), minute.date());
        if (!y || columns.empty())
            continue;
        for (const int p : columns)
            strips += nowLineStrip(g, p, *y).toAlignedRect();
    }
    // Limited to the body so headings and the time column are left alone; an empty region, the
    // line off screen both times, skips the update.
    strips &= g.bodyArea().toAlignedRect();
    if (!strips.isEmpty())
        m_grid->viewport()->update(strips);
}

void GridNowLine::placeButton()
{
    const QSize size = m_button->sizeHint();
    // With group headings the button sits in the second heading row, under the group row.
    const int top = m_grid->model().columnLayout().hasGroups() ? int(GridGeometry::headingRowHeight) : 0;
    const int free = int(GridGeometry::timeColumnWidth - GridGeometry::navigatorWidth);
    const QPoint corner
        = m_grid->viewport()->geometry().topLeft() + QPoint(int(GridGeometry::navigatorWidth), top);
    m_button->setGeometry(QRect(
        corner + QPoint((free - size.width()) / 2, (int(GridGeometry::headingRowHeight) - size.height()) / 2),
        size));
}

void GridNowLine::showNow()
{
    if (!m_shown)
        return;
    // Ticking first makes minute() current, so the requested day and the line's position match the
    // moment of the click.
    m_clock->tick();
    // The window's view decides the day; the grid shows what it is given.
    emit todayRequested(m_clock->minute().date());
    // Today's first column and the line come into view.
    const TodayMarks today = marks();
    if (today.columns.empty())
        return;
    const GridGeometry g = m_grid->geometry();
    const QRectF body = g.bodyArea();
    const qreal left = g.columnX(today.columns.front());
    QScrollBar *horizontal = m_grid->horizontalScrollBar();
    QScrollBar *vertical = m_grid->verticalScrollBar();
    // Scrolls only when the column is not wholly in sight, by the distance that brings its left
    // edge to the body's left; e.g. left 900 with body left 60 adds 840.
    if (left < body.left() || left + g.columnWidth(today.columns.front()) > body.right())
        horizontal->setValue(horizontal->value() + int(left - body.left()));
    const std::optional<qreal> y = nowLineY(g, m_grid->model().timeLayout(), m_clock->minute().time());
    // A line above or below the body is brought a third of the way down, with earlier rows left in
    // view above it.
    if (y && (*y < body.top() || *y > body.bottom()))
        vertical->setValue(vertical->value() + int(*y - body.top() - body.height() / 3));
}
