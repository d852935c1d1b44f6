#pragma once

#include "appointmentitem.h"
#include "blockplacement.h"
#include "cellselection.h"
#include "columnlayout.h"
#include "gridgeometry.h"
#include "gridpainter.h"
#include "gridpick.h"
#include "nowmarks.h"
#include "platform/regionalsettings.h"
#include "resourcemap.h"
#include "timelayout.h"
#include "viewstate.h"

#include <QDateTime>
#include <map>
#include <optional>
#include <vector>

// Everything the schedule grid shows and answers, without a widget: the view and its resource
// map, the time rows, the column widths, the items of the last read with their placed blocks,
// and the selection. The widget, the painter, the printer, accessibility and the commands all
// ask it; where an answer depends on where things lie, the caller passes the geometry of the
// area painted (geometry() makes it from the area's size and scroll).
//
// The setters return whether anything changed, so that the widget paints and reports only then.
class GridModel
{
public:
    // The view and the resource map, set together: a change lays the columns out anew, zoom
    // ends, the selected cells keep the columns and times still shown, no block stays selected.
    const ViewState &view() const { return m_view; }
    const ResourceMap &resourceMap() const { return m_map; }
    bool setView(const ViewState &view, const ResourceMap &map);

    ColumnLayout columnLayout() const { return ColumnLayout(m_view); }
    int columnCount() const { return columnLayout().columnCount(); }
    QDate columnDay(int p) const { return columnLayout().columnDay(p); }
    int columnSlot(int p) const { return columnLayout().columnSlot(p); }
    QString columnHeading(int p) const;
    QString groupHeading(int group) const;
    // The resource number of column p: its slot's in the resource map, the slot itself where
    // the map has no such slot.
    int columnResource(int p) const;

    const RegionalSettings &regionalSettings() const { return m_regional; }
    void setRegionalSettings(const RegionalSettings &settings) { m_regional = settings; }

    // The rows and their shading. Rows of another time unit or range keep the selected times
    // of day. A time unit of 0 or less counts as 30 minutes.
    const TimeLayout &timeLayout() const { return m_time; }
    void setTimeLayout(const TimeLayout &layout);
    // The display preferences and opening hours applied to the columns shown now; returns
    // whether the rows changed (otherwise only the shading may have).
    bool applyTimeLayout(const TimeSettings &settings, const OpeningHours &hours);

    // Row height in pixels; 0 or less is ignored.
    int displayScale() const { return m_displayScale; }
    bool setDisplayScale(int pixels);

    // Column widths: fixedColumnWidth 0 shares the width; otherwise fixed widths with sideways
    // scrolling, and a zoomed column zoomedColumnWidth wide. Zoom lasts until the next layout.
    int fixedColumnWidth() const { return m_positionWidth; }
    void setFixedColumnWidth(int pixels);
    int zoomedColumnWidth() const { return m_positionZoomWidth; }
    void setZoomedColumnWidth(int pixels) { m_positionZoomWidth = std::max(0, pixels); }
    // False (and nothing changes) unless 0 <= p < columns, fixedColumnWidth > 0 and zoomedColumnWidth > 0.
    bool zoomColumn(int p);
    bool unzoomColumn(int p);
    std::vector<qreal> columnWidths(int availableWidth) const;

    // Where everything lies in an area of `size` scrolled by `scroll` (the viewport on screen).
    GridGeometry geometry(const QSizeF &size, const QPointF &scroll = {}) const;
    // The same view fitted to a page: rows share its height, columns keep the widths they have
    // on a screen `screenWidth` wide unless together wider than the page.
    GridGeometry pageGeometry(int screenWidth, const QSizeF &page) const;

    // The items of the last read, placed anew for every layout and time layout. Clearing them
    // also drops the selected block.
    void setItems(std::vector<AppointmentItem> items);
    void clearItems();
    const std::vector<AppointmentItem> &items() const { return m_items; }
    const std::vector<PlacedBlock> &blocks() const { return m_blocks; }
    // A notice across the grid while its items could not be read, so that days whose bookings
    // are unknown never look free; empty for none.
    const QString &unreadNotice() const { return m_unreadNotice; }
    bool setUnreadNotice(const QString &text);

    // The selected cells: a rectangle of columns × rows, never empty (column -1 is the time
    // column). Setting them does not change the selected block.
    const CellSelection &cellSelection() const { return m_selection; }
    bool setCellSelection(const CellSelection &selection);
    int selectedPosition() const { return m_selection.firstColumn(); }
    int selectionStartRow() const { return m_selection.startRow(); }
    int selectionEndRow() const { return m_selection.endRow(); }
    // One arrow key: the cursor cell moves, or with `extend` the rectangle grows or shrinks; no
    // block stays selected.
    void moveSelection(CellMove move, bool extend);

    // The selected block, by its appointment's key; selecting it selects its cells too (a bar
    // keeps the cells as they are). False when no block of that key is placed.
    QString selectedKey() const { return m_selectedKey; }
    int selectedItemCount() const { return m_selectedKey.isEmpty() ? 0 : 1; }
    bool selectItem(const QString &key);
    bool unselectItem();
    std::optional<AppointmentItem> selectedItem() const;
    int selectedIndex() const; // into items(), -1 when none
    int selectedBlock() const; // its first placement, -1 when none
    QString selectedStartText() const;
    QString selectedEndText() const;

    // What the create/edit command works on: the selected appointment, else the selected
    // cells of the leftmost selected column. Throws MirvoError "Invalid cell coordinates"
    // when the selection lies in the time column.
    GridPick pick() const;

    // columnDay(p) plus (DisplayStart + row) × DisplayUnit minutes; throws MirvoError
    // "Invalid cell coordinates" for a negative p or row.
    QDateTime cellTime(int p, int row) const;
    // The time of a row in the regional short format, the resource of a column (empty in the
    // mode without resources), a cell's spoken name (empty outside the cells).
    QString rowTimeText(int row) const;
    QString resourceName(int p) const;
    QString cellName(int p, int row) const;
    // The resource a placed block belongs to: its column's, or in the mode without resource
    // columns its own as the resource map names it; empty when not known.
    QString blockResourceName(int block) const;

    // The placed block under a point (the one painted on top), -1 when none; the rectangle of
    // the first placement of `key`, empty when none; the tooltip of the block under a point,
    // empty where none is.
    int blockAt(const QPointF &point, const GridGeometry &geometry) const;
    QRectF itemRect(const QString &key, const GridGeometry &geometry) const;
    QString toolTipAt(const QPointF &point, const GridGeometry &geometry) const;

    // Today's columns and headings and the line's minute at `now`.
    TodayMarks todayMarks(const QDateTime &now) const;

    // What the painter shows of this model: headings, rows, blocks and selection.
    GridScene scene() const;

private:
    void place();

    ViewState m_view;
    ResourceMap m_map;
    RegionalSettings m_regional = RegionalSettings::system();
    TimeLayout m_time;
    int m_displayScale = 24;
    int m_positionWidth = 0;
    int m_positionZoomWidth = 0;
    std::map<int, int> m_zoomed;
    std::vector<AppointmentItem> m_items;
    std::vector<PlacedBlock> m_blocks;
    QString m_unreadNotice;
    CellSelection m_selection;
    QString m_selectedKey;
};
