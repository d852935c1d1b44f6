#pragma once

#include "appointmentitem.h"
#include "blockdrag.h"
#include "blockplacement.h"
#include "cellselection.h"
#include "columnlayout.h"
#include "gridgeometry.h"
#include "gridpainter.h"
#include "nowmarks.h"
#include "platform/regionalsettings.h"
#include "resourcemap.h"
#include "timelayout.h"
#include "viewstate.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class MinuteClock;
class QPainter;
class QTimer;
class TodayButton;

// The schedule grid: columns of days (or days of several resources), rows of DisplayUnit
// minutes, appointment blocks drawn over the opening-hours shading. It reads nothing itself;
// DayScheduleFeed gives it its items. Blocks are read-only; a double click asks for them to be
// opened, and the grid answers assistive technology through AccessibleGrid. Made editable,
// blocks can be moved and resized with the mouse (the grid only reports where they land).
class PlannerGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PlannerGrid(QWidget *parent = nullptr);

    // View state. A real change lays out the columns again and emits viewChanged(), on which
    // the feed re-reads. Counts of 0 or less are ignored.
    ViewState viewState() const { return m_view; }
    ViewMode mode() const { return m_view.mode; }
    void setMode(ViewMode mode);
    int numberOfDays() const { return m_view.numberOfDays; }
    void setNumberOfDays(int days);
    int numberOfResources() const { return m_view.numberOfResources; }
    void setNumberOfResources(int resources);
    QDate day() const { return m_view.day; }
    void setDay(const QDate &day);

    ColumnLayout columnLayout() const { return ColumnLayout(m_view); }
    int columnCount() const { return columnLayout().columnCount(); }
    QDate columnDay(int p) const { return columnLayout().columnDay(p); }
    int columnSlot(int p) const { return columnLayout().columnSlot(p); }
    QString columnHeading(int p) const;
    QString groupHeading(int group) const;

    // Resource headings and the slots of items in the resource modes.
    const ResourceMap &resourceMap() const { return m_map; }
    void setResourceMap(const ResourceMap &map);

    const RegionalSettings &regionalSettings() const { return m_regional; }
    void setRegionalSettings(const RegionalSettings &settings);

    // Rows and shading.
    const TimeLayout &timeLayout() const { return m_time; }
    void setTimeLayout(const TimeLayout &layout);
    // Applies the display preferences and opening hours to the columns now shown.
    void applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours);
    int displayScale() const { return m_displayScale; }
    void setDisplayScale(int pixels);

    // Column widths: fixedColumnWidth 0 shares the width; otherwise fixed widths with sideways
    // scrolling, and a zoomed column zoomedColumnWidth wide. Zoom lasts until the next layout.
    int fixedColumnWidth() const { return m_positionWidth; }
    void setFixedColumnWidth(int pixels);
    int zoomedColumnWidth() const { return m_positionZoomWidth; }
    void setZoomedColumnWidth(int pixels);
    // False (and nothing changes) unless 0 <= p < columns, fixedColumnWidth > 0 and zoomedColumnWidth > 0.
    bool zoomColumn(int p);
    bool unzoomColumn(int p);
    qreal columnWidth(int p) const;

    // Items of the last read; they are placed anew for every layout and time layout.
    void setItems(std::vector<AppointmentItem> items);
    void clearItems();
    const std::vector<AppointmentItem> &items() const { return m_items; }
    // A notice across the grid while its items could not be read, so that days whose bookings
    // are unknown never look free; empty for none.
    void setUnreadNotice(const QString &text);
    const QString &unreadNotice() const { return m_unreadNotice; }
    const std::vector<PlacedBlock> &blocks() const { return m_blocks; }

    // Selection of cells: a rectangle of columns × rows, never empty. Every layout keeps the
    // columns and the times of day that are still shown, else selects the first cell.
    const CellSelection &cellSelection() const { return m_selection; }
    int selectedPosition() const { return m_selection.firstColumn(); } // -1 in the time column
    int selectionStartRow() const { return m_selection.startRow(); }
    int selectionEndRow() const { return m_selection.endRow(); }
    void selectCells(int p, int startRow, int endRow);
    // columnDay(p) plus (DisplayStart + row) × DisplayUnit minutes; throws MirvoError
    // "Invalid cell coordinates" for a negative p or row.
    QDateTime cellTime(int p, int row) const;

    // Selection of a block.
    std::optional<AppointmentItem> selectedItem() const;
    QString selectedStartText() const;
    QString selectedEndText() const;
    int selectedItemCount() const { return m_selectedKey.isEmpty() ? 0 : 1; }
    void unselectAll();
    bool selectItem(const QString &key);
    // Scrolls the selected cells into view.
    void revealSelection() { ensureSelectionVisible(); }
    // A selection of cells or a block is being dragged with the mouse (its button still held).
    bool isDragging() const;

    // Blocks of one day can be dragged to another row, day or resource column, and their lower
    // edge to another end; Esc cancels a drag. Delete asks for the selected block to be deleted.
    // Off (the default): blocks are read-only and Delete does nothing.
    void setBlocksEditable(bool on);
    bool blocksEditable() const { return m_blocksEditable; }
    // Where the block being dragged would land, and its ghost; nothing and empty without a drag.
    std::optional<BlockLanding> dragLanding() const;
    QRect ghostRect() const;
    // The landing's start and end time as its ghost shows them.
    QString ghostTimes() const;

    // Geometry as on screen (viewport coordinates), for callers and tests.
    GridGeometry geometry() const;
    QRect cellRect(int p, int row) const;
    QRect itemRect(const QString &key) const;
    // The placed block under a viewport point (the one painted on top), -1 when none; the
    // first placement of the selected appointment, -1 when none is selected.
    int blockAt(const QPointF &point) const;
    int selectedBlock() const;

    // What the grid says beyond its painting: the time of a row, the resource of a column
    // (empty in the mode without resources), a cell's spoken name and a block's tooltip
    // (empty where no block is).
    QString rowTimeText(int row) const;
    QString resourceName(int p) const;
    // The resource a placed block belongs to: its column's, or in the mode without resource
    // columns its own as the resource map names it; empty when not known.
    QString blockResourceName(int block) const;
    QString cellName(int p, int row) const;
    QString toolTipAt(const QPoint &point) const;

    // Paints the whole view into `target`: rows share its height, columns keep their width on
    // screen unless together wider; then they share its width equally. Used for printing; the
    // screen goes through the same painter.
    // `screenMarks` adds what only the screen shows: the time line and today's heading.
    void paintView(QPainter &painter, const QRectF &target, bool screenMarks = false) const;

    // The current time as a line across today's columns, today's date heading marked, and
    // the heading corner's button (and its key) back to today. Off by default.
    bool nowLineShown() const { return m_nowLineShown; }
    void setNowLineShown(bool shown);
    // The clock the line follows; the system's unless a test gives its own.
    void setClock(std::function<QDateTime()> now);
    MinuteClock *minuteClock() const { return m_clock; }
    TodayButton *todayButton() const { return m_todayButton; }
    // Today's columns and the line's minute as the screen shows them now (empty when off).
    TodayMarks todayMarks() const;

signals:
    void viewChanged();
    void plannerPrevious();
    void plannerNext();
    void plannerRightClick(int position, int row);
    void itemRightClick(const QString &key);
    void selectionChanged();
    // A double click on a free cell or on a block, after it has been selected.
    void cellDoubleClicked(int position, int row);
    void itemDoubleClicked(const QString &key);
    // The button or its key asks for today, by the clock the line follows; whoever holds the
    // view moves the grid there, and the grid then scrolls today's line into view.
    void todayRequested(const QDate &today);
    // A dragged block was let go where it lands at other times or on another resource.
    void blockDropped(const QString &key, const QDateTime &start, const QDateTime &end, int resource);
    // Delete was pressed with a block selected (editable blocks only).
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Every mouse and key input becomes one of these before anything happens.
    enum class Action
    {
        None,
        SelectCell,
        ExtendCell,
        AutoScroll,
        EndDrag,
        SelectItem,
        ContextCell,
        ContextItem,
        OpenCell,
        OpenItem,
        PreviousDay,
        NextDay,
        MoveSelection,
        ExtendSelection,
        HoverBlock,
        DragBlock,
        DropBlock,
        CancelBlockDrag,
        DeleteItem
    };
    struct Input
    {
        Action action = Action::None;
        QPointF point;
        int position = -1;
        int row = -1;
        int item = -1;
        CellMove move = CellMove::Down;
    };
    Input interpretMouse(QEvent *event) const;
    Input interpretKey(const QKeyEvent *event) const;
    void perform(const Input &input);

    void relayout();
    void replace();
    void changeTimeLayout(const TimeLayout &next);
    void setSelection(const CellSelection &selection);
    void extendTo(const QPointF &point);
    void updateScrollBars();
    void ensureSelectionVisible();
    int itemAt(const QPointF &point) const;
    int selectedIndex() const;
    std::vector<qreal> columnWidths(int availableWidth) const;
    GridScene scene() const;
    void nowMoved(const QDateTime &previous, const QDateTime &current);
    void placeTodayButton();
    void showNow();

    // A block pressed on with the mouse, dragged once the pointer moves beyond the start distance.
    struct BlockDrag
    {
        int item = -1;
        int column = 0;
        bool resize = false;
        int fromRow = 0;
        QPointF pressed;
        bool active = false;
        std::optional<BlockLanding> landing;
        QRect ghost;
        QString ghostTimes;
    };
    bool onLowerEdge(int block, const QPointF &point) const;
    void armBlockDrag(const QPointF &point);
    void dragBlockTo(const QPointF &point);
    void dropBlock();
    void endBlockDrag();
    void setGhost(const QRect &ghost, const QString &times);

    ViewState m_view;
    ResourceMap m_map;
    RegionalSettings m_regional = RegionalSettings::system();
    TimeLayout m_time;
    int m_displayScale = 24;
    int m_positionWidth = 0;
    int m_positionZoomWidth = 0;
    std::map<int, int> m_zoomed;
    std::vector<AppointmentItem> m_items;
    QString m_unreadNotice;
    std::vector<PlacedBlock> m_blocks;
    CellSelection m_selection;
    QString m_selectedKey;
    bool m_dragging = false;
    QPointF m_dragPoint; // where the pointer of a drag was last
    QTimer *m_autoScroll;
    bool m_blocksEditable = false;
    std::optional<BlockDrag> m_blockDrag;
    mutable BlockTextCache m_texts;
    bool m_nowLineShown = false;
    MinuteClock *m_clock;
    TodayButton *m_todayButton;
};
