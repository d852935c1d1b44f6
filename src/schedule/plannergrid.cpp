/*
 * Drives a scrollable schedule grid whose content and selection live in a GridModel. Each setter
 * passes its change to the model, then either repaints or calls placed(), which drops any block
 * drag, resets the scroll ranges, repaints and tells assistive technology the cells changed. Mouse
 * and key events become GridInput values through interpretMouse and interpretKey, with
 * inputState() describing the drag. perform() then dispatches them, and an auto-scroll timer feeds
 * its ticks through that same path. Painting merges the model's scene with what only the widget
 * holds: the text cache, the now-line marks and the drag ghost.
 */
#include "plannergrid.h"

#include "gridaccessible.h"
#include "gridinput.h"
#include "gridnowline.h"
#include "noticepainter.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

PlannerGrid::PlannerGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_autoScroll(new QTimer(this))
    , m_nowLine(new GridNowLine(this))
{
    // The function-local static installs the accessibility factory once per process, at the first
    // construction. Later grids skip it.
    static const bool accessible = [] {
        QAccessible::installFactory(&AccessibleGrid::factory);
        return true;
    }();
    Q_UNUSED(accessible)
    setObjectName(QStringLiteral("DBPlanner1"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt skips erasing the viewport, so each paint must cover the exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // While a drag is held beyond the body, the body scrolls a step at this pace.
    m_autoScroll->setInterval(50);
    // Timer ticks go through perform() like any other input, so auto-scrolling is handled in one
    // place.
    connect(m_autoScroll, &QTimer::timeout, this, [this] {
        GridInput tick;
        tick.action = GridAction::AutoScroll;
        perform(tick);
    });
    connect(this, &PlannerGrid::selectionChanged, this, [this] { AccessibleGrid::announceSelection(this); });
    connect(m_nowLine, &GridNowLine::todayRequested, this, &PlannerGrid::todayRequested);
    // Places the now-line button and sets the scroll ranges for the still empty model.
    laidOut();
}

bool PlannerGrid::setView(const ViewState &view, const ResourceMap &map)
{
    const ViewState before = m_model.view();
    if (!m_model.setView(view, map))
        return false;
    // The model accepted the call but the view is unchanged, so only the map differs: blocks are
    // placed anew without moving the now-line button.
    if (m_model.view() == before)
        placed();
    else
        laidOut();
    return true;
}

void PlannerGrid::setRegionalSettings(const RegionalSettings &settings)
{
    m_model.setRegionalSettings(settings);
    viewport()->update();
}

void PlannerGrid::setTimeLayout(const TimeLayout &layout)
{
    m_model.setTimeLayout(layout);
    placed();
}

void PlannerGrid::applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours)
{
    // A true result re-places the blocks and the scroll ranges; otherwise a repaint is enough.
    if (m_model.applyTimeLayout(settings, hours))
        placed();
    else
        viewport()->update();
}

void PlannerGrid::setDisplayScale(int pixels)
{
    if (!m_model.setDisplayScale(pixels))
        return;
    // The display scale is also the vertical single step that updateScrollBars() sets.
    updateScrollBars();
    viewport()->update();
}

void PlannerGrid::setFixedColumnWidth(int pixels)
{
    m_model.setFixedColumnWidth(pixels);
    updateScrollBars();
    viewport()->update();
}

void PlannerGrid::setZoomedColumnWidth(int pixels)
{
    m_model.setZoomedColumnWidth(pixels);
    viewport()->update();
}

bool PlannerGrid::zoomColumn(int p)
{
    if (!m_model.zoomColumn(p))
        return false;
    updateScrollBars();
    viewport()->update();
    return true;
}

bool PlannerGrid::unzoomColumn(int p)
{
    if (!m_model.unzoomColumn(p))
        return false;
    updateScrollBars();
    viewport()->update();
    return true;
}

void PlannerGrid::setItems(std::vector<AppointmentItem> items)
{
    m_model.setItems(std::move(items));
    // The cached block texts belong to the old items, so they are dropped before anything is
    // painted again.
    m_texts.byItem.clear();
    placed();
}

void PlannerGrid::clearItems()
{
    m_model.clearItems();
    m_texts.byItem.clear();
    placed();
}

void PlannerGrid::setUnreadNotice(const QString &text)
{
    if (m_model.setUnreadNotice(text))
        viewport()->update();
}

void PlannerGrid::selectCells(int p, int startRow, int endRow)
{
    // endRow is the row after the last, so it is turned into the last row. startRow 4, endRow 8
    // selects rows 4 to 7. endRow 4 or less still keeps row 4 alone.
    setSelection(CellSelection { p, startRow, p, std::max(startRow, endRow - 1) });
}

void PlannerGrid::setSelection(const CellSelection &selection)
{
    // A false result from the model skips both the repaint and the selectionChanged signal.
    if (!m_model.setCellSelection(selection))
        return;
    viewport()->update();
    emit selectionChanged();
}

bool PlannerGrid::selectItem(const QString &key)
{
    if (!m_model.selectItem(key))
        return false;
    viewport()->update();
    emit selectionChanged();
    return true;
}

void PlannerGrid::unselectAll()
{
    if (!m_model.unselectItem())
        return;
    viewport()->update();
    emit selectionChanged();
}

GridGeometry PlannerGrid::geometry() const
{
    // Geometry depends on the viewport size and both scroll bar values, so it is built anew on
    // every call. Any scroll shifts every rectangle it returns.
    return m_model.geometry(
        viewport()->size(), QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

QRect PlannerGrid::cellRect(int p, int row) const
{
    return geometry().cellRect(p, row).toRect();
}

QRect PlannerGrid::itemRect(const QString &key) const
{
    return m_model.itemRect(key, geometry()).toRect();
}

GridScene PlannerGrid::scene() const
{
    // Adds what lives in the widget rather than the model: the text cache, today's marks while the
    // line is shown, and the drag ghost with its times.
    GridScene s = m_model.scene();
    s.texts = &m_texts;
    if (m_nowLine->isShown())
        s.today = m_nowLine->marks();
    s.ghost = m_ghost;
    s.ghostTimes = m_ghostTimes;
    return s;
}

void PlannerGrid::paintView(QPainter &painter, const QRectF &target, bool screenMarks) const
{
    // The columns as wide as on screen, whatever the size of the target.
    const GridGeometry page = m_model.pageGeometry(viewport()->width(), target.size());
    GridScene s = m_model.scene();
    s.texts = &m_texts;
    s.navigator = false;
    if (screenMarks && m_nowLine->isShown())
        s.today = m_nowLine->marks();
    painter.save();
    // The page geometry starts at the origin, so the painter is moved to the target. Restoring it
    // leaves the notice, painted after, in the target's own coordinates.
    painter.translate(target.topLeft());
    paintGrid(painter, page, s);
    painter.restore();
    if (!m_model.unreadNotice().isEmpty())
        paintNotice(painter, target.toRect(), m_model.unreadNotice());
}

void PlannerGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    GridScene s = scene();
    // Passes on the dirty rectangle, such as the small region setGhost() updates, so painting can
    // stay inside it.
    s.exposed = event->rect();
    paintGrid(painter, geometry(), s);
    // The notice is painted last, over the grid.
    if (!m_model.unreadNotice().isEmpty())
        paintNotice(painter, viewport()->rect(), m_model.unreadNotice());
}

void PlannerGrid::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so that the viewport has its new size before geometry() is read.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    m_nowLine->placeButton();
}

void PlannerGrid::scrollContentsBy(int, int)
{
    // The offsets are ignored: geometry() reads the scroll bar values anew, so a repaint draws
    // everything at the new offset.
    viewport()->update();
}

void PlannerGrid::laidOut()
{
    m_nowLine->placeButton();
    placed();
}

void PlannerGrid::placed()
{
    // Block positions may have changed under an armed or running drag, so the drag is dropped.
    endBlockDrag();
    updateScrollBars();
    viewport()->update();
    AccessibleGrid::announceReset(this);
}

void PlannerGrid::updateScrollBars()
{
    const GridGeometry g = geometry();
    const QRectF body = g.bodyArea();
    verticalScrollBar()->setPageStep(int(body.height()));
    verticalScrollBar()->setSingleStep(m_model.displayScale());
    // Example: content height 1200 with a body 400 high gives a range of 0 to 800. Content shorter
    // than the body gives 0. The ceil makes the last fractional pixel reachable.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(g.contentHeight() - body.height()))));
    horizontalScrollBar()->setPageStep(int(body.width()));
    // 20 pixels is also the horizontal step of each auto-scroll tick.
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(g.contentWidth() - body.width()))));
}

void PlannerGrid::ensureSelectionVisible()
{
    const CellSelection &selection = m_model.cellSelection();
    // A negative cursor column means no cells are selected.
    if (selection.cursorColumn < 0)
        return;
    const GridGeometry g = geometry();
    const QRectF body = g.bodyArea();
    const QRectF cell = g.cellRect(selection.cursorColumn, selection.cursorRow);
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    // Scrolls by the shortfall only. A cell 10.5 pixels above the body lowers the value by 11, and
    // a cell already inside the body leaves the value as it is.
    if (cell.top() < body.top())
        vertical->setValue(vertical->value() - int(std::ceil(body.top() - cell.top())));
    else if (cell.bottom() > body.bottom())
        vertical->setValue(vertical->value() + int(std::ceil(cell.bottom() - body.bottom())));
    if (cell.left() < body.left())
        horizontal->setValue(horizontal->value() - int(std::ceil(body.left() - cell.left())));
    else if (cell.right() > body.right())
        horizontal->setValue(horizontal->value() + int(std::ceil(cell.right() - body.right())));
}

GridInputState PlannerGrid::inputState() const
{
    // Aggregate order: cells being dragged, block drag armed, blocks editable, a block selected.
    return { m_dragging, m_blockDrag.has_value(), m_blocksEditable, !m_model.selectedKey().isEmpty() };
}

void PlannerGrid::selectCell(int p, int row)
{
    // Selecting a cell drops the block selection first. The repaint covers the case where the cell
    // selection itself is unchanged and setSelection() returns early.
    if (m_model.unselectItem())
        viewport()->update();
    setSelection(CellSelection::cell(p, row));
}

void PlannerGrid::perform(const GridInput &input)
{
    switch (input.action) {
    case GridAction::None:
        return;
    case GridAction::PreviousDay:
        emit dayStepRequested(-1);
        return;
    case GridAction::NextDay:
        emit dayStepRequested(1);
        return;
    case GridAction::SelectItem:
    case GridAction::ContextItem: {
        // input.item indexes the model's items; viewportEvent() takes it from the block under the
        // pointer.
        const QString key = m_model.items()[input.item].key;
        if (key != m_model.selectedKey())
            selectItem(key);
        if (input.action == GridAction::ContextItem)
            emit itemRightClick(key);
        else if (m_blocksEditable)
            armBlockDrag(input.point);
        return;
    }
    case GridAction::SelectCell:
        selectCell(input.position, input.row);
        // Only a press on a column (position 0 or more) starts a cell drag.
        m_dragging = input.position >= 0;
        m_dragPoint = input.point;
        return;
    case GridAction::OpenItem: {
        const QString key = m_model.items()[input.item].key;
        m_dragging = false;
        // Ends any block drag armed by the double click's first press.
        endBlockDrag();
        if (key != m_model.selectedKey())
            selectItem(key);
        emit itemDoubleClicked(key);
        return;
    }
    case GridAction::OpenCell:
        m_dragging = false;
        m_autoScroll->stop();
        selectCell(input.position, input.row);
        emit cellDoubleClicked(input.position, input.row);
        return;
    case GridAction::ContextCell:
        // Works on the selection as it stands: the selected block, else the selected cells.
        emit plannerRightClick(input.position, input.row);
        return;
    case GridAction::ExtendCell:
        m_dragPoint = input.point;
        extendTo(m_dragPoint);
        // The timer runs only while the pointer is where geometry() asks for auto-scrolling, and
        // keeps extending the selection between mouse moves.
        if (geometry().autoScrollDirection(m_dragPoint).isNull())
            m_autoScroll->stop();
        else if (!m_autoScroll->isActive())
            m_autoScroll->start();
        return;
    case GridAction::AutoScroll:
        autoScroll();
        return;
    case GridAction::EndDrag:
        m_dragging = false;
        m_autoScroll->stop();
        return;
    case GridAction::HoverBlock:
        hoverBlock(input.point);
        return;
    case GridAction::DragBlock:
        dragBlockTo(input.point);
        return;
    case GridAction::DropBlock:
        dropBlock();
        return;
    case GridAction::CancelBlockDrag:
        endBlockDrag();
        return;
    case GridAction::DeleteItem:
        emit deleteRequested();
        return;
    case GridAction::MoveSelection:
    case GridAction::ExtendSelection:
        // Scrolls before the repaint so that it draws at the new offsets. selectionChanged is sent
        // on every move or extend.
        m_model.moveSelection(input.move, input.action == GridAction::ExtendSelection);
        ensureSelectionVisible();
        viewport()->update();
        emit selectionChanged();
        return;
    }
}

void PlannerGrid::autoScroll()
{
    // A tick without a cell drag, or with the pointer back where no scrolling is asked for, stops
    // the timer.
    const QPoint direction = m_dragging ? geometry().autoScrollDirection(m_dragPoint) : QPoint();
    if (direction.isNull()) {
        m_autoScroll->stop();
        return;
    }
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    // Each component of the direction is multiplied by that bar's single step. extendTo() then
    // runs with the unchanged pointer, so the cell under it is found at the new offsets.
    vertical->setValue(vertical->value() + direction.y() * vertical->singleStep());
    horizontal->setValue(horizontal->value() + direction.x() * horizontal->singleStep());
    extendTo(m_dragPoint);
}

bool PlannerGrid::isDragging() const
{
    // A release that went to another window never ended the drag here.
    return (m_dragging || m_blockDrag) && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

bool PlannerGrid::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        const GridGeometry g = geometry();
        // The block under the pointer is looked up first; -1 as the item means no block.
        const int block = m_model.blockAt(mouse.position(), g);
        const int item = block < 0 ? -1 : m_model.blocks()[block].item;
        perform(interpretMouse(mouse, g.hitTest(mouse.position()), item, inputState()));
        // Returning true keeps these mouse events from the base class.
        return true;
    }
    case QEvent::ToolTip:
        showToolTip(static_cast<QHelpEvent *>(event));
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void PlannerGrid::showToolTip(QHelpEvent *event)
{
    const GridGeometry g = geometry();
    const int block = m_model.blockAt(event->pos(), g);
    // With no block under the pointer, any shown tip is hidden and the event is ignored.
    if (block < 0) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // Passing the block's rectangle hides the tip once the pointer leaves the block.
    const QRect area = g.blockRect(m_model.blocks()[block], m_model.timeLayout()).toAlignedRect();
    QToolTip::showText(event->globalPos(), m_model.toolTipAt(event->pos(), g), viewport(), area);
}

void PlannerGrid::keyPressEvent(QKeyEvent *event)
{
    const GridInput input = interpretKey(*event, inputState());
    // Keys that interpretKey() does not recognise are left to the base class.
    if (input.action == GridAction::None) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    perform(input);
    event->accept();
}

void PlannerGrid::extendTo(const QPointF &point)
{
    const auto [column, row] = geometry().nearestCell(point);
    // A negative column or row from nearestCell() leaves the selection as it is. Otherwise only
    // the cursor end moves, and the anchor stays.
    if (column < 0 || row < 0)
        return;
    CellSelection next = m_model.cellSelection();
    next.cursorColumn = column;
    next.cursorRow = row;
    setSelection(next);
}

void PlannerGrid::setNowLineShown(bool shown)
{
    m_nowLine->setShown(shown);
}

void PlannerGrid::setClock(std::function<QDateTime()> now)
{
    m_nowLine->setClock(std::move(now));
}
