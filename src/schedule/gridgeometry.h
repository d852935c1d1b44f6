#pragma once

#include "blockplacement.h"
#include "timelayout.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <map>
#include <vector>

// Where everything of the grid lies, in the coordinates of the area painted (the viewport
// on screen, the page when printing). The heading rows stay on top and the time column on
// the left; the body scrolls under them by `scroll`. Under the date headings a strip of
// `barRows` lines holds the bars of rows longer than a day, so that they never cover a date.
// Painting, hit-testing and printing all ask this one class.
class GridGeometry
{
public:
    static constexpr qreal headingRowHeight = 40;
    static constexpr qreal timeColumnWidth = 40;
    static constexpr qreal itemGap = 11;
    static constexpr qreal navigatorWidth = 16;
    static constexpr qreal barHeight = 14; // room for a line of caption
    // A lane of the strip where a cancelled booking under a live one lies: room to point at,
    // too narrow for text. The strip takes at most half of a column's lanes.
    static constexpr qreal stripLaneWidth = 6;

    GridGeometry(std::vector<qreal> columnWidths, int rowCount, qreal rowHeight, bool groupRow,
        const QSizeF &area, const QPointF &scroll = {}, int barRows = 0);

    // Column widths: with positionWidth 0 the columns share the width left of the time column
    // and 1 pixel of border equally (whole pixels); otherwise positionWidth each, or the zoom
    // width of a zoomed column.
    static std::vector<qreal> columnWidths(
        int columns, int positionWidth, const std::map<int, int> &zoomed, int availableWidth);

    // The same columns and rows fitted to one page: rows share the page height, columns keep
    // their widths unless together wider than the page; then they share its width equally.
    static GridGeometry forPage(const std::vector<qreal> &columnWidths, int rowCount, bool groupRow,
        const QSizeF &page, int barRows = 0);

    int columnCount() const { return int(m_x.size()) - 1; }
    int rowCount() const { return m_rowCount; }
    qreal rowHeight() const { return m_rowHeight; }
    // The heading rows and the bar strip under them.
    qreal headingHeight() const { return headingRowHeight * (m_groupRow ? 2 : 1) + barStripHeight(); }
    qreal barStripHeight() const { return m_barRows * (barHeight + 1); }
    int barRows() const { return m_barRows; }
    qreal contentWidth() const { return m_x.back(); }
    qreal contentHeight() const { return m_rowCount * m_rowHeight; }
    QSizeF area() const { return m_area; }
    QPointF scroll() const { return m_scroll; }

    // The scrolled part: right of the time column, below the headings.
    QRectF bodyArea() const;
    qreal columnX(int p) const;
    qreal columnWidth(int p) const;
    qreal rowY(int row) const;
    QRectF cellRect(int p, int row) const;
    QRectF columnHeadingRect(int p) const;
    QRectF groupHeadingRect(int firstColumn, int count) const;
    QRectF timeLabelRect(int row) const;
    QRectF previousButtonRect() const;
    QRectF nextButtonRect() const;

    qreal yOfMinute(int minuteOfDay, const TimeLayout &time) const;
    QRectF blockRect(const PlacedBlock &block, const TimeLayout &time) const;

    // First and last column (inclusive) that show in the body; last < first when none.
    std::pair<int, int> visibleColumns() const;
    std::pair<int, int> visibleRows() const;

    struct Hit
    {
        enum Area
        {
            Outside,
            Heading,
            Previous,
            Next,
            TimeColumn,
            Cell
        };
        Area area = Outside;
        int position = -1; // -1 in the time column
        int row = -1;
    };
    Hit hitTest(const QPointF &point) const;

    // The cell of the body nearest to `point`: a point above, below or beside the body gives
    // the cell on that edge, so a drag held outside selects up to the edge while the body
    // scrolls. {-1, -1} without columns or rows.
    std::pair<int, int> nearestCell(const QPointF &point) const;
    // Which way a drag held at `point` scrolls the body, -1, 0 or 1 on each axis: towards the
    // side of the body that the point lies beyond.
    QPoint autoScrollDirection(const QPointF &point) const;

    int columnAt(qreal x) const;
    int rowAt(qreal y) const;

private:
    std::vector<qreal> m_x; // left edge of each column in content coordinates, and the end
    int m_rowCount;
    qreal m_rowHeight;
    bool m_groupRow;
    QSizeF m_area;
    QPointF m_scroll;
    int m_barRows;
};
