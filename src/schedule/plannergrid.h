#pragma once

#include "griddrag.h"
#include "gridmodel.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

class GridNowLine;
class QHelpEvent;
class QPainter;
class QTimer;
struct GridInput;
struct GridInputState;

// The schedule grid: columns of days (or days of several resources), rows of DisplayUnit
// minutes, appointment blocks drawn over the opening-hours shading. It shows what its model
// (GridModel) holds and reads nothing itself: it is given the view and the items, and keeps
// scrolling, input and timers. What the user does with it is reported: a day step, a pick of
// cells or of a block, a block dropped; whoever holds the view and the data acts on it. Blocks
// are read-only unless made editable; the grid answers assistive technology through
// AccessibleGrid.
class PlannerGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PlannerGrid(QWidget *parent = nullptr);

    // Everything the grid shows and answers.
    const GridModel &model() const { return m_model; }

    // The whole view at once, with the resource map of its columns: a change of the view lays
    // the columns out once (see GridModel::setView); a new map alone places the blocks anew.
    // Returns whether anything changed.
    bool setView(const ViewState &view, const ResourceMap &map);

    void setRegionalSettings(const RegionalSettings &settings);
    // Rows and shading.
    void setTimeLayout(const TimeLayout &layout);
    // Applies the display preferences and opening hours to the columns now shown.
    void applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours);
    void setDisplayScale(int pixels);
    // Column widths and zoom (see GridModel).
    void setFixedColumnWidth(int pixels);
    void setZoomedColumnWidth(int pixels);
    bool zoomColumn(int p);
    bool unzoomColumn(int p);

    // The items of a read; they are placed anew for every layout and time layout.
    void setItems(std::vector<AppointmentItem> items);
    void clearItems();
    // The notice shown across the grid while its items could not be read (see GridModel).
    void setUnreadNotice(const QString &text);

    // Selection: the cells of column p from startRow up to endRow (the row after the last),
    // a block by its key (false when not shown), or no block.
    void selectCells(int p, int startRow, int endRow);
    bool selectItem(const QString &key);
    void unselectAll();
    // Scrolls the selected cells into view.
    void revealSelection() { ensureSelectionVisible(); }
    // A selection of cells or a block is being dragged with the mouse (its button still held).
    bool isDragging() const;

    // Blocks of one day can be dragged to another row, day or resource column, and their lower
    // edge to another end; Esc cancels a drag. Delete asks for the selected block to be deleted.
    // Off (the default): blocks are read-only and Delete does nothing.
    void setBlocksEditable(bool on);
    bool blocksEditable() const { return m_blocksEditable; }
    // The ghost of the block being dragged and the times it carries; empty without a drag.
    QRect ghostRect() const;
    QString ghostTimes() const;

    // Geometry as on screen (viewport coordinates), for callers and tests.
    GridGeometry geometry() const;
    QRect cellRect(int p, int row) const;
    QRect itemRect(const QString &key) const;

    // Paints the whole view into `target`: rows share its height, columns keep their width on
    // screen unless together wider; then they share its width equally. Used for printing; the
    // screen goes through the same painter.
    // `screenMarks` adds what only the screen shows: the time line and today's heading.
    void paintView(QPainter &painter, const QRectF &target, bool screenMarks = false) const;

    // The time line, today's headings and the button back to today (off by default), and the
    // clock they follow.
    GridNowLine *nowLine() const { return m_nowLine; }
    void setNowLineShown(bool shown);
    void setClock(std::function<QDateTime()> now);

signals:
    // The heading's buttons ask for the first day `days` days on (one day a click); the grid
    // moves when it is given the new view.
    void dayStepRequested(int days);
    void plannerRightClick(int position, int row);
    void itemRightClick(const QString &key);
    void selectionChanged();
    // A double click on a free cell or on a block, after it has been selected.
    void cellDoubleClicked(int position, int row);
    void itemDoubleClicked(const QString &key);
    // The button back to today, or its key, asks for today by the clock the line follows.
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
    GridInputState inputState() const;
    void perform(const GridInput &input);
    void selectCell(int p, int row);

    // After the model changed: what shows anew, and what is reported.
    void placed();
    void laidOut();
    void setSelection(const CellSelection &selection);
    void extendTo(const QPointF &point);
    void autoScroll();
    void updateScrollBars();
    void ensureSelectionVisible();
    void showToolTip(QHelpEvent *event);
    GridScene scene() const;

    // The block drag: pressed, moved, dropped, ended (plannergriddrag.cpp).
    void hoverBlock(const QPointF &point);
    void armBlockDrag(const QPointF &point);
    void dragBlockTo(const QPointF &point);
    void dropBlock();
    void endBlockDrag();
    void setGhost(const QRect &ghost, const QString &times);

    GridModel m_model;
    bool m_dragging = false; // cells being dragged over
    QPointF m_dragPoint; // where the pointer of a drag was last
    QTimer *m_autoScroll;
    bool m_blocksEditable = false;
    std::optional<GridDrag> m_blockDrag;
    QRect m_ghost; // painted: the drag's ghost as last shown
    QString m_ghostTimes;
    mutable BlockTextCache m_texts;
    GridNowLine *m_nowLine;
};
