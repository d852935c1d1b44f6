#include "plannergrid.h"

#include "gridaccessible.h"
#include "gridtexts.h"
#include "minuteclock.h"
#include "noticepainter.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "todaybutton.h"

#include <QAccessible>
#include <QAction>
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
    , m_clock(new MinuteClock(this))
    , m_todayButton(new TodayButton(this))
{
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
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_view.day = QDate::currentDate();
    // While a drag is held beyond the body, the body scrolls a step at this pace.
    m_autoScroll->setInterval(50);
    connect(m_autoScroll, &QTimer::timeout, this, [this] {
        Input tick;
        tick.action = Action::AutoScroll;
        perform(tick);
    });
    connect(this, &PlannerGrid::selectionChanged, this, [this] { AccessibleGrid::announceSelection(this); });
    m_todayButton->hide();
    connect(m_clock, &MinuteClock::minuteChanged, this, &PlannerGrid::nowMoved);
    connect(m_todayButton->action(), &QAction::triggered, this, &PlannerGrid::showNow);
    relayout();
}

void PlannerGrid::setMode(ViewMode mode)
{
    if (m_view.mode == mode)
        return;
    m_view.mode = mode;
    relayout();
}

void PlannerGrid::setNumberOfDays(int days)
{
    if (days <= 0 || days == m_view.numberOfDays)
        return;
    m_view.numberOfDays = days;
    relayout();
}

void PlannerGrid::setNumberOfResources(int resources)
{
    if (resources <= 0 || resources == m_view.numberOfResources)
        return;
    m_view.numberOfResources = resources;
    relayout();
}

void PlannerGrid::setDay(const QDate &day)
{
    if (!day.isValid() || day == m_view.day)
        return;
    m_view.day = day;
    relayout();
}

QString PlannerGrid::columnHeading(int p) const
{
    return columnLayout().columnHeading(p, m_map, m_regional.dateSeparator);
}

QString PlannerGrid::groupHeading(int group) const
{
    return columnLayout().groupHeading(group, m_map, m_regional.dateSeparator);
}

void PlannerGrid::setResourceMap(const ResourceMap &map)
{
    if (m_map == map)
        return;
    m_map = map;
    replace();
}

void PlannerGrid::setRegionalSettings(const RegionalSettings &settings)
{
    m_regional = settings;
    viewport()->update();
}

void PlannerGrid::setTimeLayout(const TimeLayout &layout)
{
    TimeLayout next = layout;
    if (next.displayUnit <= 0)
        next.displayUnit = 30;
    changeTimeLayout(next);
}

void PlannerGrid::changeTimeLayout(const TimeLayout &next)
{
    const CellSelection retimed = retimeSelection(
        m_selection, m_time.firstMinute(), m_time.displayUnit, next.firstMinute(), next.displayUnit);
    m_time = next;
    m_selection = fitSelection(retimed, columnCount(), m_time.rowCount());
    replace();
}

void PlannerGrid::applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours)
{
    const ColumnLayout layout = columnLayout();
    std::vector<int> weekdays;
    for (int p = 0; p < layout.columnCount(); ++p)
        weekdays.push_back(layout.columnDay(p).dayOfWeek());
    const TimeLayout next = ::applyTimeLayout(m_time, settings, hours, weekdays);
    const bool rowsChanged = next.displayStart != m_time.displayStart || next.displayEnd != m_time.displayEnd
        || next.displayUnit != m_time.displayUnit;
    if (rowsChanged) {
        changeTimeLayout(next);
    } else {
        m_time = next;
        viewport()->update();
    }
}

void PlannerGrid::setDisplayScale(int pixels)
{
    if (pixels <= 0 || pixels == m_displayScale)
        return;
    m_displayScale = pixels;
    updateScrollBars();
    viewport()->update();
}

void PlannerGrid::setFixedColumnWidth(int pixels)
{
    m_positionWidth = std::max(0, pixels);
    m_zoomed.clear();
    updateScrollBars();
    viewport()->update();
}

void PlannerGrid::setZoomedColumnWidth(int pixels)
{
    m_positionZoomWidth = std::max(0, pixels);
    viewport()->update();
}

bool PlannerGrid::zoomColumn(int p)
{
    if (p < 0 || p >= columnCount() || m_positionWidth <= 0 || m_positionZoomWidth <= 0)
        return false;
    m_zoomed[p] = m_positionZoomWidth;
    updateScrollBars();
    viewport()->update();
    return true;
}

bool PlannerGrid::unzoomColumn(int p)
{
    if (p < 0 || p >= columnCount() || m_positionWidth <= 0 || m_positionZoomWidth <= 0)
        return false;
    m_zoomed.erase(p);
    updateScrollBars();
    viewport()->update();
    return true;
}

qreal PlannerGrid::columnWidth(int p) const
{
    return geometry().columnWidth(p);
}

void PlannerGrid::setItems(std::vector<AppointmentItem> items)
{
    m_items = std::move(items);
    m_texts.byItem.clear();
    replace();
}

void PlannerGrid::clearItems()
{
    m_items.clear();
    m_texts.byItem.clear();
    m_selectedKey.clear();
    replace();
}

void PlannerGrid::setUnreadNotice(const QString &text)
{
    if (text == m_unreadNotice)
        return;
    m_unreadNotice = text;
    viewport()->update();
}

void PlannerGrid::selectCells(int p, int startRow, int endRow)
{
    setSelection(CellSelection { p, startRow, p, std::max(startRow, endRow - 1) });
}

void PlannerGrid::setSelection(const CellSelection &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    viewport()->update();
    emit selectionChanged();
}

QDateTime PlannerGrid::cellTime(int p, int row) const
{
    if (p < 0 || row < 0)
        throw MirvoError(QStringLiteral("Invalid cell coordinates"));
    const qint64 minutes = qint64(m_time.displayStart + row) * m_time.displayUnit;
    return wallClock(columnDay(p), QTime(0, 0)).addSecs(minutes * 60);
}

int PlannerGrid::selectedIndex() const
{
    if (m_selectedKey.isEmpty())
        return -1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[i].key == m_selectedKey)
            return i;
    }
    return -1;
}

std::optional<AppointmentItem> PlannerGrid::selectedItem() const
{
    const int i = selectedIndex();
    if (i < 0)
        return std::nullopt;
    return m_items[i];
}

QString PlannerGrid::selectedStartText() const
{
    const auto item = selectedItem();
    return item ? blockTimeText(item->start, m_regional.timeSeparator) : QString();
}

QString PlannerGrid::selectedEndText() const
{
    const auto item = selectedItem();
    return item ? blockTimeText(item->end, m_regional.timeSeparator) : QString();
}

void PlannerGrid::unselectAll()
{
    if (m_selectedKey.isEmpty())
        return;
    m_selectedKey.clear();
    viewport()->update();
    emit selectionChanged();
}

bool PlannerGrid::selectItem(const QString &key)
{
    for (const PlacedBlock &block : m_blocks) {
        if (m_items[block.item].key != key)
            continue;
        m_selectedKey = key;
        if (!block.bar) {
            const int first = (block.startMinute - m_time.firstMinute()) / m_time.displayUnit;
            const int last
                = std::max(first, (block.endMinute - m_time.firstMinute() - 1) / m_time.displayUnit);
            m_selection = CellSelection { block.column, first, block.column, last };
        }
        viewport()->update();
        emit selectionChanged();
        return true;
    }
    return false;
}

std::vector<qreal> PlannerGrid::columnWidths(int availableWidth) const
{
    return GridGeometry::columnWidths(columnCount(), m_positionWidth, m_zoomed, availableWidth);
}

GridGeometry PlannerGrid::geometry() const
{
    const QSize area = viewport()->size();
    return GridGeometry(columnWidths(area.width()), m_time.rowCount(), m_displayScale,
        columnLayout().hasGroups(), area,
        QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()), barRowCount(m_blocks));
}

QRect PlannerGrid::cellRect(int p, int row) const
{
    return geometry().cellRect(p, row).toRect();
}

QRect PlannerGrid::itemRect(const QString &key) const
{
    const GridGeometry g = geometry();
    for (const PlacedBlock &block : m_blocks) {
        if (m_items[block.item].key == key)
            return g.blockRect(block, m_time).toRect();
    }
    return {};
}

GridScene PlannerGrid::scene() const
{
    const ColumnLayout layout = columnLayout();
    GridScene s;
    for (int p = 0; p < layout.columnCount(); ++p)
        s.columnHeadings.append(layout.columnHeading(p, m_map, m_regional.dateSeparator));
    for (int group = 0; group < layout.groupCount(); ++group)
        s.groupHeadings.append(layout.groupHeading(group, m_map, m_regional.dateSeparator));
    s.columnsPerGroup = layout.columnsPerGroup();
    s.time = &m_time;
    s.items = &m_items;
    s.blocks = &m_blocks;
    s.timeSeparator = m_regional.timeSeparator;
    s.selectionFirstColumn = m_selection.firstColumn();
    s.selectionLastColumn = m_selection.lastColumn();
    s.selectionStart = m_selection.startRow();
    s.selectionEnd = m_selection.endRow();
    s.selectedItem = selectedIndex();
    s.texts = &m_texts;
    if (m_nowLineShown)
        s.today = todayMarks();
    if (m_blockDrag) {
        s.ghost = m_blockDrag->ghost;
        s.ghostTimes = m_blockDrag->ghostTimes;
    }
    return s;
}

void PlannerGrid::paintView(QPainter &painter, const QRectF &target, bool screenMarks) const
{
    // The columns as wide as on screen, whatever the size of the target.
    const GridGeometry page = GridGeometry::forPage(columnWidths(viewport()->width()), m_time.rowCount(),
        columnLayout().hasGroups(), target.size(), barRowCount(m_blocks));
    GridScene s = scene();
    s.navigator = false;
    if (!screenMarks)
        s.today.reset();
    s.ghost = QRectF();
    painter.save();
    painter.translate(target.topLeft());
    paintGrid(painter, page, s);
    painter.restore();
    if (!m_unreadNotice.isEmpty())
        paintNotice(painter, target.toRect(), m_unreadNotice);
}

void PlannerGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    GridScene s = scene();
    s.exposed = event->rect();
    paintGrid(painter, geometry(), s);
    if (!m_unreadNotice.isEmpty())
        paintNotice(painter, viewport()->rect(), m_unreadNotice);
}

void PlannerGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    placeTodayButton();
}

void PlannerGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PlannerGrid::relayout()
{
    placeTodayButton();
    m_zoomed.clear();
    m_selection = fitSelection(m_selection, columnCount(), m_time.rowCount());
    m_selectedKey.clear();
    replace();
    emit viewChanged();
}

void PlannerGrid::replace()
{
    endBlockDrag();
    m_blocks = placeBlocks(m_items, m_view, m_map, m_time);
    if (selectedIndex() < 0)
        m_selectedKey.clear();
    updateScrollBars();
    viewport()->update();
    AccessibleGrid::announceReset(this);
}

void PlannerGrid::updateScrollBars()
{
    const GridGeometry g = geometry();
    const QRectF body = g.bodyArea();
    verticalScrollBar()->setPageStep(int(body.height()));
    verticalScrollBar()->setSingleStep(m_displayScale);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(g.contentHeight() - body.height()))));
    horizontalScrollBar()->setPageStep(int(body.width()));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(g.contentWidth() - body.width()))));
}

void PlannerGrid::ensureSelectionVisible()
{
    if (m_selection.cursorColumn < 0)
        return;
    const GridGeometry g = geometry();
    const QRectF body = g.bodyArea();
    const QRectF cell = g.cellRect(m_selection.cursorColumn, m_selection.cursorRow);
    if (cell.top() < body.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::ceil(body.top() - cell.top())));
    else if (cell.bottom() > body.bottom())
        verticalScrollBar()->setValue(
            verticalScrollBar()->value() + int(std::ceil(cell.bottom() - body.bottom())));
    if (cell.left() < body.left())
        horizontalScrollBar()->setValue(
            horizontalScrollBar()->value() - int(std::ceil(body.left() - cell.left())));
    else if (cell.right() > body.right())
        horizontalScrollBar()->setValue(
            horizontalScrollBar()->value() + int(std::ceil(cell.right() - body.right())));
}

int PlannerGrid::itemAt(const QPointF &point) const
{
    const int block = blockAt(point);
    return block < 0 ? -1 : m_blocks[block].item;
}

int PlannerGrid::blockAt(const QPointF &point) const
{
    const GridGeometry g = geometry();
    // Blocks are drawn in order; the last one under the point is the one seen.
    for (int i = int(m_blocks.size()) - 1; i >= 0; --i) {
        const PlacedBlock &block = m_blocks[i];
        if (!block.bar && !g.bodyArea().contains(point))
            continue;
        if (g.blockRect(block, m_time).contains(point))
            return i;
    }
    return -1;
}

int PlannerGrid::selectedBlock() const
{
    const int item = selectedIndex();
    for (int i = 0; item >= 0 && i < int(m_blocks.size()); ++i) {
        if (m_blocks[i].item == item)
            return i;
    }
    return -1;
}

QString PlannerGrid::rowTimeText(int row) const
{
    return m_regional.formatShortTime(
        QTime(0, 0).addSecs(qint64(m_time.displayStart + row) * m_time.displayUnit * 60));
}

QString PlannerGrid::resourceName(int p) const
{
    if (m_view.mode == ViewMode::days || p < 0 || p >= columnCount())
        return {};
    const QString name = m_map.nameOfSlot(columnSlot(p));
    return name.isEmpty() ? ResourceMap::unknownName() : name;
}

QString PlannerGrid::blockResourceName(int block) const
{
    if (block < 0 || block >= int(m_blocks.size()))
        return {};
    if (m_view.mode != ViewMode::days)
        return resourceName(m_blocks[block].column);
    // Without resource columns the blocks are those of the picked resource: named by the map.
    const int slot = m_map.slotOfResource(m_items[m_blocks[block].item].resource);
    return slot >= 0 ? m_map.nameOfSlot(slot) : QString();
}

QString PlannerGrid::cellName(int p, int row) const
{
    if (p < 0 || row < 0 || p >= columnCount() || row >= m_time.rowCount())
        return {};
    const QDateTime start = cellTime(p, row);
    return ::cellName(start.date(), start.time(), cellTime(p, row + 1).time(), resourceName(p), m_regional);
}

QString PlannerGrid::toolTipAt(const QPoint &point) const
{
    const int block = blockAt(point);
    if (block < 0)
        return {};
    return blockToolTipHtml(m_items[m_blocks[block].item], blockResourceName(block), m_regional);
}

PlannerGrid::Input PlannerGrid::interpretMouse(QEvent *event) const
{
    Input input;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF point = mouse->position();
    const GridGeometry::Hit hit = geometry().hitTest(point);
    input.point = point;
    input.position = hit.position;
    input.row = hit.row;
    input.item = itemAt(point);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton && input.item >= 0) {
            input.action = Action::OpenItem;
            break;
        }
        if (mouse->button() == Qt::LeftButton && hit.area == GridGeometry::Hit::Cell) {
            input.action = Action::OpenCell;
            break;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            if (hit.area == GridGeometry::Hit::Previous)
                input.action = Action::PreviousDay;
            else if (hit.area == GridGeometry::Hit::Next)
                input.action = Action::NextDay;
            else if (input.item >= 0)
                input.action = Action::SelectItem;
            else if (hit.area == GridGeometry::Hit::Cell || hit.area == GridGeometry::Hit::TimeColumn)
                input.action = Action::SelectCell;
        } else if (mouse->button() == Qt::RightButton) {
            if (input.item >= 0)
                input.action = Action::ContextItem;
            else if (hit.area == GridGeometry::Hit::Cell || hit.area == GridGeometry::Hit::TimeColumn)
                input.action = Action::ContextCell;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging && (mouse->buttons() & Qt::LeftButton))
            input.action = Action::ExtendCell;
        else if (m_blockDrag && (mouse->buttons() & Qt::LeftButton))
            input.action = Action::DragBlock;
        else if (m_blocksEditable && mouse->buttons() == Qt::NoButton)
            input.action = Action::HoverBlock;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            input.action = m_blockDrag ? Action::DropBlock : Action::EndDrag;
        break;
    default:
        break;
    }
    return input;
}

PlannerGrid::Input PlannerGrid::interpretKey(const QKeyEvent *event) const
{
    Input input;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        input.move = CellMove::Up;
        break;
    case Qt::Key_Down:
        input.move = CellMove::Down;
        break;
    case Qt::Key_Left:
        input.move = CellMove::Left;
        break;
    case Qt::Key_Right:
        input.move = CellMove::Right;
        break;
    case Qt::Key_Escape:
        if (m_blockDrag)
            input.action = Action::CancelBlockDrag;
        return input;
    case Qt::Key_Delete:
        if (m_blocksEditable && !m_selectedKey.isEmpty() && !m_blockDrag)
            input.action = Action::DeleteItem;
        return input;
    default:
        return input; // Insert and the rest do nothing in the grid
    }
    input.action = extend ? Action::ExtendSelection : Action::MoveSelection;
    return input;
}

void PlannerGrid::perform(const Input &input)
{
    switch (input.action) {
    case Action::None:
        return;
    case Action::PreviousDay:
        setDay(m_view.day.addDays(-1));
        emit plannerPrevious();
        return;
    case Action::NextDay:
        setDay(m_view.day.addDays(1));
        emit plannerNext();
        return;
    case Action::SelectItem:
    case Action::ContextItem: {
        const QString key = m_items[input.item].key;
        if (key != m_selectedKey)
            selectItem(key);
        if (input.action == Action::ContextItem)
            emit itemRightClick(key);
        else if (m_blocksEditable)
            armBlockDrag(input.point);
        return;
    }
    case Action::SelectCell:
        if (!m_selectedKey.isEmpty()) {
            m_selectedKey.clear();
            viewport()->update();
        }
        setSelection(CellSelection::cell(input.position, input.row));
        m_dragging = input.position >= 0;
        m_dragPoint = input.point;
        return;
    case Action::OpenItem: {
        const QString key = m_items[input.item].key;
        m_dragging = false;
        endBlockDrag();
        if (key != m_selectedKey)
            selectItem(key);
        emit itemDoubleClicked(key);
        return;
    }
    case Action::OpenCell:
        m_dragging = false;
        m_autoScroll->stop();
        if (!m_selectedKey.isEmpty()) {
            m_selectedKey.clear();
            viewport()->update();
        }
        setSelection(CellSelection::cell(input.position, input.row));
        emit cellDoubleClicked(input.position, input.row);
        return;
    case Action::ContextCell:
        // Works on the selection as it stands: the selected block, else the selected cells.
        emit plannerRightClick(input.position, input.row);
        return;
    case Action::ExtendCell:
        m_dragPoint = input.point;
        extendTo(m_dragPoint);
        if (geometry().autoScrollDirection(m_dragPoint).isNull())
            m_autoScroll->stop();
        else if (!m_autoScroll->isActive())
            m_autoScroll->start();
        return;
    case Action::AutoScroll: {
        const QPoint direction = m_dragging ? geometry().autoScrollDirection(m_dragPoint) : QPoint();
        if (direction.isNull()) {
            m_autoScroll->stop();
            return;
        }
        QScrollBar *vertical = verticalScrollBar();
        QScrollBar *horizontal = horizontalScrollBar();
        vertical->setValue(vertical->value() + direction.y() * vertical->singleStep());
        horizontal->setValue(horizontal->value() + direction.x() * horizontal->singleStep());
        extendTo(m_dragPoint);
        return;
    }
    case Action::EndDrag:
        m_dragging = false;
        m_autoScroll->stop();
        return;
    case Action::HoverBlock: {
        const int block = blockAt(input.point);
        if (block >= 0 && onLowerEdge(block, input.point))
            viewport()->setCursor(Qt::SizeVerCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    case Action::DragBlock:
        dragBlockTo(input.point);
        return;
    case Action::DropBlock:
        dropBlock();
        return;
    case Action::CancelBlockDrag:
        endBlockDrag();
        return;
    case Action::DeleteItem:
        emit deleteRequested();
        return;
    case Action::MoveSelection:
    case Action::ExtendSelection:
        m_selection = moveSelection(m_selection, input.move, input.action == Action::ExtendSelection,
            columnCount(), m_time.rowCount());
        m_selectedKey.clear();
        ensureSelectionVisible();
        viewport()->update();
        emit selectionChanged();
        return;
    }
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
    case QEvent::MouseButtonRelease:
        perform(interpretMouse(event));
        return true;
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int block = blockAt(help->pos());
        if (block < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QRect area = geometry().blockRect(m_blocks[block], m_time).toAlignedRect();
        QToolTip::showText(help->globalPos(), toolTipAt(help->pos()), viewport(), area);
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void PlannerGrid::keyPressEvent(QKeyEvent *event)
{
    const Input input = interpretKey(event);
    if (input.action == Action::None) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    perform(input);
    event->accept();
}

void PlannerGrid::extendTo(const QPointF &point)
{
    const auto [column, row] = geometry().nearestCell(point);
    if (column < 0 || row < 0)
        return;
    CellSelection next = m_selection;
    next.cursorColumn = column;
    next.cursorRow = row;
    setSelection(next);
}

void PlannerGrid::setNowLineShown(bool shown)
{
    if (shown == m_nowLineShown)
        return;
    m_nowLineShown = shown;
    m_clock->setRunning(shown);
    m_todayButton->setVisible(shown);
    viewport()->update();
}

void PlannerGrid::setClock(std::function<QDateTime()> now)
{
    m_clock->setClock(std::move(now));
}

TodayMarks PlannerGrid::todayMarks() const
{
    if (!m_nowLineShown || !m_clock->minute().isValid())
        return {};
    return ::todayMarks(columnLayout(), m_time, m_clock->minute());
}

void PlannerGrid::nowMoved(const QDateTime &previous, const QDateTime &current)
{
    m_todayButton->setDate(current.date());
    // A new day moves the marks to other columns and headings.
    if (!previous.isValid() || previous.date() != current.date()) {
        viewport()->update();
        return;
    }
    // Otherwise only the strips the line leaves and enters.
    const GridGeometry g = geometry();
    QRegion strips;
    for (const QDateTime &minute : { previous, current }) {
        const std::optional<qreal> y = nowLineY(g, m_time, minute.time());
        const std::vector<int> columns = todayColumns(columnLayout(), minute.date());
        if (!y || columns.empty())
            continue;
        for (const int p : columns)
            strips += nowLineStrip(g, p, *y).toAlignedRect();
    }
    strips &= g.bodyArea().toAlignedRect();
    if (!strips.isEmpty())
        viewport()->update(strips);
}

void PlannerGrid::placeTodayButton()
{
    const QSize size = m_todayButton->sizeHint();
    const int top = columnLayout().hasGroups() ? int(GridGeometry::headingRowHeight) : 0;
    const int free = int(GridGeometry::timeColumnWidth - GridGeometry::navigatorWidth);
    const QPoint corner = viewport()->geometry().topLeft() + QPoint(int(GridGeometry::navigatorWidth), top);
    m_todayButton->setGeometry(QRect(
        corner + QPoint((free - size.width()) / 2, (int(GridGeometry::headingRowHeight) - size.height()) / 2),
        size));
}

void PlannerGrid::showNow()
{
    if (!m_nowLineShown)
        return;
    m_clock->tick();
    // The window's view decides the day; the grid shows what it is given.
    emit todayRequested(m_clock->minute().date());
    // Today's first column and the line come into view.
    const TodayMarks marks = todayMarks();
    if (marks.columns.empty())
        return;
    const GridGeometry g = geometry();
    const QRectF body = g.bodyArea();
    const qreal left = g.columnX(marks.columns.front());
    if (left < body.left() || left + g.columnWidth(marks.columns.front()) > body.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(left - body.left()));
    const std::optional<qreal> y = nowLineY(g, m_time, m_clock->minute().time());
    if (y && (*y < body.top() || *y > body.bottom()))
        verticalScrollBar()->setValue(
            verticalScrollBar()->value() + int(*y - body.top() - body.height() / 3));
}
