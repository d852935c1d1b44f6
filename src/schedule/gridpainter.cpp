/*
 * Paints the whole schedule grid from a GridScene and a GridGeometry, keeping no state of its own
 * beyond two caches. paintGrid fills the area white, then paints cells and selection, day blocks,
 * the now line, the drag ghost, the time column, the headings with their multi-day bars and the
 * navigator arrows, in that order, so later parts cover earlier ones. The geometry answers where
 * things lie. The scene supplies the time layout, items, placed blocks, headings, today marks and
 * an exposed region; blocks outside that region are skipped, as are the time column and headings.
 * Laid-out block texts can be kept across paints in the scene's text cache.
 */
#include "gridpainter.h"

#include "nowpainter.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace GridLook {

// Red is the lowest byte, green the next and blue the third; higher bits are ignored. E.g.
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor fromColourValue(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

const QImage &openCellTexture()
{
    // Built on first use and then shared by every call.
    static const QImage texture = [] {
        QImage image(144, 144, QImage::Format_RGB32);
        image.fill(QColor(0xF7, 0xF7, 0xF7));
        // A fixed pseudo-random speckle, the same on every run.
        quint32 seed = 0x2545F491u;
        // The generator steps once per pixel, and only its top byte decides that pixel.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const quint32 r = seed >> 24;
                // A top byte below 10 darkens and one above 245 lightens, so about 20 of every 256
                // pixels differ from the base grey.
                if (r < 10)
                    image.setPixel(x, y, qRgb(0xEE, 0xEE, 0xEE));
                else if (r > 245)
                    image.setPixel(x, y, qRgb(0xFF, 0xFF, 0xFF));
            }
        }
        return image;
    }();
    return texture;
}

} // namespace GridLook

namespace {

// The number of shades, which is also the band image's height in pixels.
constexpr int shadeBands = 64;

// The 64 bands from the appointment's colour down to the button face, one pixel each;
// drawn scaled without smoothing they stay hard bands.
const QImage &bandImage(qint64 colour)
{
    // Keyed by the raw colour value and never emptied, so each distinct colour is built once.
    static QHash<qint64, QImage> cache;
    auto it = cache.find(colour);
    if (it != cache.end())
        return *it;
    const QColor from = GridLook::fromColourValue(colour);
    const QColor to = GridLook::buttonFace;
    QImage image(1, shadeBands, QImage::Format_RGB32);
    for (int i = 0; i < shadeBands; ++i) {
        // t runs from 0 to 1 over the bands, so band 0 is the appointment's colour and band 63 the
        // button face; channels are truncated toward zero.
        const qreal t = qreal(i) / (shadeBands - 1);
        image.setPixel(0, i,
            qRgb(int(from.red() + (to.red() - from.red()) * t),
                int(from.green() + (to.green() - from.green()) * t),
                int(from.blue() + (to.blue() - from.blue()) * t)));
    }
    return *cache.insert(colour, image);
}

QFont ghostFont()
{
    return arial(8, true);
}

bool exposes(const GridScene &scene, const QRectF &rect)
{
    // An empty exposed region means everything is painted.
    return scene.exposed.isEmpty() || scene.exposed.intersects(rect);
}

// Paints closed time, the textured open rows, the selection and the grid lines, for the visible
// columns and rows only.
void paintCells(QPainter &painter, const GridGeometry &g, const GridScene &scene)
{
    const QRectF body = g.bodyArea();
    const TimeLayout &time = *scene.time;
    const auto [firstColumn, lastColumn] = g.visibleColumns();
    const int rows = g.rowCount();
    const QBrush texture(GridLook::openCellTexture());
    // Space right of the last column (fixed widths on a wide grid) is no cell at all.
    const qreal columnsRight = std::min(body.right(), g.columnX(g.columnCount()));
    // Everything under the columns starts as closed time; the open rows are textured over it
    // below.
    painter.fillRect(
        QRectF(body.left(), body.top(), columnsRight - body.left(), body.height()), GridLook::colorNonActive);
    if (columnsRight < body.right())
        painter.fillRect(QRectF(columnsRight, body.top(), body.right() - columnsRight, body.height()),
            GridLook::buttonFace);
    // Tiled from one origin, the texture runs on across columns.
    painter.setBrushOrigin(g.columnX(0), g.rowY(0));
    for (int p = firstColumn; p <= lastColumn; ++p) {
        // Open rows are clamped into the grid so hours that begin before or end after the shown
        // rows paint only real rows; open at or after close leaves the column closed.
        const int open = std::clamp(time.openStartRow(p), 0, rows);
        const int close = std::clamp(time.openEndRow(p), 0, rows);
        if (open < close) {
            const QRectF r(g.columnX(p), g.rowY(open), g.columnWidth(p), g.rowY(close) - g.rowY(open));
            painter.fillRect(r, texture);
        }
        // The selection covers rows selectionStart up to but not including selectionEnd in each
        // selected column, drawn after the texture so it lies on top; an empty range paints
        // nothing.
        if (p >= scene.selectionFirstColumn && p <= scene.selectionLastColumn
            && scene.selectionStart < scene.selectionEnd) {
            const int from = std::clamp(scene.selectionStart, 0, rows);
            const int to = std::clamp(scene.selectionEnd, 0, rows);
            painter.fillRect(QRectF(g.columnX(p), g.rowY(from), g.columnWidth(p), g.rowY(to) - g.rowY(from)),
                GridLook::selection);
        }
    }
    // Reset so later brushes are not shifted by the texture's origin.
    painter.setBrushOrigin(0, 0);

    const auto [firstRow, lastRow] = g.visibleRows();
    QVector<QLineF> lines;
    // One horizontal line per visible row plus the one below the last, and one vertical line per
    // visible column plus its right edge.
    lines.reserve((lastRow - firstRow + 2) + (lastColumn - firstColumn + 2));
    // Lines stop at the last column's right edge and the last row's bottom, so the space past them
    // stays plain.
    const qreal right = std::min(body.right(), g.columnX(g.columnCount()));
    const qreal bottom = std::min(body.bottom(), g.rowY(rows));
    for (int r = firstRow; r <= lastRow + 1; ++r)
        lines.append(QLineF(body.left(), g.rowY(r) - 0.5, right, g.rowY(r) - 0.5));
    for (int p = firstColumn; p <= lastColumn + 1; ++p)
        lines.append(QLineF(g.columnX(p) - 0.5, body.top(), g.columnX(p) - 0.5, bottom));
    painter.setPen(QPen(GridLook::lines, 0));
    painter.drawLines(lines);
}

// Prepares the caption and each note line as plain-text static texts in their fonts, so later
// paints of the item reuse the layout; markup in headings or notes shows literally.
BlockTextCache::Texts layOut(const AppointmentItem &item, const QFont &captionFont, const QFont &bodyFont)
{
    BlockTextCache::Texts texts;
    texts.caption.setTextFormat(Qt::PlainText);
    texts.caption.setText(item.heading);
    texts.caption.prepare(QTransform(), captionFont);
    for (const QString &line : item.noteLines) {
        QStaticText text(line);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), bodyFont);
        texts.lines.push_back(text);
    }
    return texts;
}

void paintBlock(QPainter &painter, const QRectF &rect, const AppointmentItem &item, bool selected,
    const BlockTextCache::Texts &texts, const QFont &captionFont, const QFont &bodyFont, qreal captionHeight)
{
    // One pixel off the right and bottom so the drawn outline stays inside the block's rectangle.
    const QRectF r = rect.adjusted(0, 0, -1, -1);
    // The caption bar is captionHeight tall unless the block is shorter; then it takes the whole
    // block and the body is empty. E.g. a block 10 high with a caption height of 16 leaves body
    // height 0 and no bands.
    const qreal barBottom = std::min(r.bottom(), r.top() + captionHeight);
    const QRectF caption(r.left(), r.top(), r.width(), barBottom - r.top());
    const QRectF body(r.left(), barBottom, r.width(), r.bottom() - barBottom);
    // An item without details counts as booked.
    const BookingStatus status = item.details ? item.details->status : BookingStatus::Booked;
    // A cancelled booking stays in sight, pale and struck through.
    const bool cancelled = status == BookingStatus::Cancelled;
    // Kept to restore on every return, since the cancelled fade multiplies into the painter's
    // opacity.
    const qreal opacity = painter.opacity();
    if (cancelled)
        painter.setOpacity(opacity * 0.4);
    // A selected block lies whole on the tooltip yellow, its caption bar included.
    if (selected) {
        painter.fillRect(r, GridLook::tooltipYellow);
    } else {
        // A no-show's caption bar is red.
        painter.fillRect(
            caption, status == BookingStatus::NoShow ? QColor(0xff, 0x99, 0x99) : QColor(Qt::white));
        if (body.height() > 0)
            painter.drawImage(body, bandImage(item.colour));
    }
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    // Under 6 pixels wide only the fill and outline are drawn, and the opacity is restored before
    // returning.
    if (r.width() < 6) {
        painter.setOpacity(opacity);
        return;
    }
    // An occurrence of a repeating booking: a small corner in the caption bar's right end.
    if (!item.repeat.isEmpty()) {
        // A triangle of up to 7 pixels, smaller on a short caption bar.
        const qreal size = std::min<qreal>(7, caption.height() - 1);
        const QPointF corner = caption.topRight();
        const QPointF mark[]
            = { corner + QPointF(-size, 1), corner + QPointF(-1, 1), corner + QPointF(-1, size) };
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x40, 0x40, 0x40));
        painter.drawPolygon(mark, 3);
        painter.restore();
    }

    // Clip only when some text would run over the block's edge: clipping every block costs.
    const QRectF inner = r.adjusted(2, 0, -1, 0);
    // Clipping is needed when the caption is wider than the text area or taller than the block, or
    // when a note line that starts inside the block is too wide or runs past its bottom.
    bool clip = texts.caption.size().width() > inner.width() || texts.caption.size().height() > r.height();
    qreal y = body.top() + 1;
    int lines = 0;
    for (const QStaticText &line : texts.lines) {
        if (y >= r.bottom())
            break;
        clip = clip || line.size().width() > inner.width() - 1 || y + line.size().height() > r.bottom();
        y += line.size().height();
        ++lines;
    }
    if (clip) {
        painter.save();
        painter.setClipRect(inner, Qt::IntersectClip);
    }
    painter.setPen(selected ? QColor(Qt::red) : QColor(Qt::black));
    painter.setFont(captionFont);
    const qreal captionWidth = texts.caption.size().width();
    // A caption that fits is centred; one that does not starts at the left edge and is cut by the
    // clip.
    const qreal captionX
        = captionWidth < inner.width() ? inner.center().x() - captionWidth / 2 : inner.left();
    painter.drawStaticText(
        QPointF(captionX, caption.center().y() - texts.caption.size().height() / 2), texts.caption);
    if (cancelled) {
        const qreal middle = caption.center().y();
        // The strike line spans the caption's drawn width, at most the text area's.
        painter.drawLine(
            QPointF(captionX, middle), QPointF(captionX + std::min(captionWidth, inner.width()), middle));
    }
    painter.setFont(bodyFont);
    y = body.top() + 1;
    for (int i = 0; i < lines; ++i) {
        painter.drawStaticText(QPointF(inner.left() + 1, y), texts.lines[i]);
        y += texts.lines[i].size().height();
    }
    if (clip)
        painter.restore();
    painter.setOpacity(opacity);
}

void paintBlocks(QPainter &painter, const GridGeometry &g, const GridScene &scene)
{
    // Bars are skipped in the loop below; paintBars draws them in the heading strip.
    if (!scene.blocks || !scene.items)
        return;
    const QFont captionFont = arial(8, true);
    const QFont bodyFont = arial(8);
    const qreal captionHeight = QFontMetricsF(captionFont).height() + 2;
    const QRectF body = g.bodyArea();
    BlockTextCache local;
    // Without a cache in the scene, texts are laid out afresh for this paint only; entries are
    // keyed by the item's index into items.
    BlockTextCache &cache = scene.texts ? *scene.texts : local;
    painter.save();
    painter.setClipRect(body);
    for (const PlacedBlock &block : *scene.blocks) {
        if (block.bar)
            continue;
        const QRectF rect = g.blockRect(block, *scene.time);
        // Blocks off the body or outside the exposed region are skipped, so a partial repaint such
        // as the now line's strips lays out and draws only what it touches.
        if (!rect.intersects(body) || !exposes(scene, rect))
            continue;
        const AppointmentItem &item = (*scene.items)[block.item];
        auto texts = cache.byItem.find(block.item);
        if (texts == cache.byItem.end())
            texts = cache.byItem.insert(block.item, layOut(item, captionFont, bodyFont));
        // A block is painted as selected when it belongs to the selected item, so every placement
        // of that appointment is highlighted together.
        paintBlock(painter, rect, item, block.item == scene.selectedItem, *texts, captionFont, bodyFont,
            captionHeight);
    }
    painter.restore();
}

// A heading in 10-point Arial; narrow columns take it smaller, down to 6 points, so the
// whole date stays readable before it has to be cut.
void drawHeading(QPainter &painter, const QRectF &r, const QString &text)
{
    QFont font = arial(10);
    // Shrinks a point at a time while the text is wider than the cell less 2 pixels, stopping at 6
    // points even if still too wide; metrics use the painter's device, so a printer measures at
    // its own resolution.
    for (int size = 10;
         size > 6 && QFontMetricsF(font, painter.device()).horizontalAdvance(text) > r.width() - 2;)
        font.setPointSize(--size);
    painter.setFont(font);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// Bars of appointments longer than a day, in the strip under the date headings, each piece
// with the appointment's heading in a colour that stands out from its fill.
void paintBars(QPainter &painter, const GridGeometry &g, const GridScene &scene)
{
    // Sized in pixels, 4 less than the bar height, so the text fits the bar on any device.
    const QFont font = pixelFont(QStringLiteral("Arial"), int(GridGeometry::barHeight) - 4);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (const PlacedBlock &block : *scene.blocks) {
        if (!block.bar)
            continue;
        const AppointmentItem &item = (*scene.items)[block.item];
        const QRectF r = g.blockRect(block, *scene.time);
        const QColor fill = block.item == scene.selectedItem ? GridLook::tooltipYellow
                                                             : GridLook::fromColourValue(item.colour);
        painter.fillRect(r, fill);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        painter.drawRect(r);
        const QRectF text = r.adjusted(3, 0, -2, 0);
        // A bar too narrow for text keeps only its fill and outline.
        if (text.width() <= 0)
            continue;
        // The text colour depends on the fill's grey level: white on dark fills, black otherwise.
        // E.g. pure blue has a grey of 39, so its text is white.
        painter.setPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(item.heading, Qt::ElideRight, text.width()));
    }
}

bool isToday(const GridScene &scene, bool groupRow, int index)
{
    // Today's marks name either the column row or the group row; an index counts only in the row
    // they name.
    return scene.today && scene.today->headings.groupRow == groupRow
        && std::find(scene.today->headings.indexes.begin(), scene.today->headings.indexes.end(), index)
        != scene.today->headings.indexes.end();
}

void paintHeadings(QPainter &painter, const GridGeometry &g, const GridScene &scene)
{
    const qreal height = g.headingHeight();
    // The heading rows shade down to white, and the bar strip under them goes on in white.
    const qreal headingRows = height - g.barStripHeight();
    QLinearGradient shade(0, 0, 0, headingRows);
    shade.setColorAt(0, GridLook::buttonFace);
    shade.setColorAt(1, Qt::white);
    painter.fillRect(QRectF(0, 0, g.area().width(), headingRows), shade);
    painter.fillRect(QRectF(0, headingRows, g.area().width(), g.barStripHeight()), Qt::white);

    painter.save();
    // Clipped to the right of the time column, so headings scrolled left disappear behind its
    // corner.
    painter.setClipRect(QRectF(GridGeometry::timeColumnWidth, 0, g.area().width(), height));
    painter.setFont(arial(10));
    painter.setPen(QPen(GridLook::headingLines, 0));
    const auto [first, last] = g.visibleColumns();
    for (int p = first; p <= last; ++p) {
        const QRectF r = g.columnHeadingRect(p);
        painter.setPen(QPen(GridLook::headingLines, 0));
        // The today mark is drawn first so the divider and text lie over it.
        if (isToday(scene, false, p))
            paintTodayHeading(painter, r);
        painter.drawLine(QLineF(r.left() - 0.5, r.top(), r.left() - 0.5, height));
        painter.setPen(Qt::black);
        drawHeading(painter, r, scene.columnHeadings.value(p));
    }
    if (!scene.groupHeadings.isEmpty()) {
        for (int group = 0; group < scene.groupHeadings.size(); ++group) {
            // Each group covers columnsPerGroup consecutive columns from group × columnsPerGroup;
            // groups wholly left of the time column or right of the area are skipped.
            const QRectF r = g.groupHeadingRect(group * scene.columnsPerGroup, scene.columnsPerGroup);
            if (r.right() < GridGeometry::timeColumnWidth || r.left() > g.area().width())
                continue;
            if (isToday(scene, true, group))
                paintTodayHeading(painter, r);
            painter.setPen(QPen(GridLook::headingLines, 0));
            painter.drawLine(QLineF(r.left() - 0.5, r.top(), r.left() - 0.5, r.bottom()));
            painter.setPen(Qt::black);
            drawHeading(painter, r, scene.groupHeadings.at(group));
        }
        painter.setPen(QPen(GridLook::headingLines, 0));
        // Separates the group row from the column row below it.
        painter.drawLine(QLineF(
            0, GridGeometry::headingRowHeight - 0.5, g.area().width(), GridGeometry::headingRowHeight - 0.5));
    }
    if (scene.blocks && scene.items)
        paintBars(painter, g, scene);
    painter.restore();
    painter.setPen(QPen(GridLook::headingLines, 0));
    painter.drawLine(QLineF(0, headingRows - 0.5, g.area().width(), headingRows - 0.5));
    // The second line, under the bar strip, is drawn only when a strip exists.
    if (height > headingRows)
        painter.drawLine(QLineF(0, height - 0.5, g.area().width(), height - 0.5));
}

void paintTimeColumn(QPainter &painter, const GridGeometry &g, const GridScene &scene)
{
    const QRectF column(0, g.headingHeight(), GridGeometry::timeColumnWidth, g.bodyArea().height());
    painter.fillRect(column, GridLook::buttonFace);
    painter.save();
    painter.setClipRect(column);
    const QFont font = arial(8);
    painter.setFont(font);
    const qreal textHeight = QFontMetricsF(font).height();
    const TimeLayout &time = *scene.time;
    // Label every row when there is room, otherwise the rows that start a full hour or more.
    int step = 1;
    // Step is the smallest number of rows tall enough for one label. E.g. rows 6 pixels high with
    // 13-pixel text give step 3.
    while (step * g.rowHeight() < textHeight && step < 1440)
        ++step;
    const auto [first, last] = g.visibleRows();
    painter.setPen(QPen(GridLook::headingLines, 0));
    for (int r = first; r <= last; ++r) {
        const int minute = (time.displayStart + r) * time.displayUnit;
        // With step 1 every row is labelled. If step rows span an hour or less, only full hours
        // are labelled; otherwise only multiples of the span rounded up to whole hours. E.g.
        // 15-minute rows with step 3 span 45 minutes, so full hours; with step 5 they span 75,
        // rounded to 120, so every second hour.
        const bool label = step == 1 || (minute % 60 == 0 && step * time.displayUnit <= 60)
            || (step * time.displayUnit > 60 && minute % (((step * time.displayUnit + 59) / 60) * 60) == 0);
        if (!label)
            continue;
        const QRectF cell = g.timeLabelRect(r);
        painter.setPen(QPen(GridLook::headingLines, 0));
        painter.drawLine(QLineF(4, cell.top() - 0.5, cell.right(), cell.top() - 0.5));
        painter.setPen(Qt::black);
        const QString text = timeBarText(minute, scene.timeSeparator);
        painter.drawText(QRectF(0, cell.top(), GridGeometry::timeColumnWidth - 3, textHeight + 2),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
    painter.setPen(QPen(GridLook::headingLines, 0));
    painter.drawLine(QLineF(
        GridGeometry::timeColumnWidth - 0.5, 0, GridGeometry::timeColumnWidth - 0.5, g.area().height()));
}

// The landing of a dragged block: a shadow over what lies there, with a dashed outline, and
// the times it would have there.
void paintGhost(QPainter &painter, const GridGeometry &g, const QRectF &ghost, const QString &times)
{
    painter.save();
    // Clipped to the body so a ghost dragged over the headings or time column shows only over the
    // cells.
    painter.setClipRect(g.bodyArea());
    const QRectF r = ghost.adjusted(0, 0, -1, -1);
    painter.fillRect(r, QColor(0, 0, 0x80, 0x40));
    painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    if (!times.isEmpty()) {
        const QRectF label = ghostLabelRect(ghost, times).adjusted(0, 0, -1, -1);
        painter.fillRect(label, GridLook::tooltipYellow);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(label);
        painter.setFont(ghostFont());
        painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, times);
    }
    painter.restore();
}

void paintNavigator(QPainter &painter, const GridGeometry &g)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    const QRectF prev = g.previousButtonRect();
    const QPointF pc = prev.center();
    painter.drawPolygon(QPolygonF({ pc + QPointF(-4, 0), pc + QPointF(3, -5), pc + QPointF(3, 5) }));
    const QRectF next = g.nextButtonRect();
    // Only the next button gets a face fill; the previous arrow lies on what is already painted
    // there.
    painter.fillRect(next, GridLook::buttonFace);
    const QPointF nc = next.center();
    painter.drawPolygon(QPolygonF({ nc + QPointF(4, 0), nc + QPointF(-3, -5), nc + QPointF(-3, 5) }));
    painter.restore();
}

} // namespace

QString timeBarText(int minute, QChar timeSeparator)
{
    const int minutesPerDay = 24 * 60;
    // Wraps any minute, negative or past a day, into 0 to 1439 before splitting it. E.g. 1500
    // gives 01:00 with ':' as separator, and -30 gives 23:30.
    const int ofDay = (minute % minutesPerDay + minutesPerDay) % minutesPerDay;
    return QStringLiteral("%1%2%3")
        .arg(ofDay / 60, 2, 10, QLatin1Char('0'))
        .arg(timeSeparator)
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

QRectF ghostLabelRect(const QRectF &ghost, const QString &times)
{
    // Padded 8 pixels across and 2 down and anchored at the ghost's top-left; paintGhost uses the
    // same rectangle, so the two agree.
    const QSizeF text = QFontMetricsF(ghostFont()).size(Qt::TextSingleLine, times);
    return QRectF(ghost.topLeft(), QSizeF(text.width() + 8, text.height() + 2));
}

void paintGrid(QPainter &painter, const GridGeometry &geometry, const GridScene &scene)
{
    // Everything is clipped to the area; the cells get a tighter clip to the body, which is lifted
    // before the blocks set their own.
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), geometry.area()));
    painter.fillRect(QRectF(QPointF(0, 0), geometry.area()), Qt::white);
    painter.save();
    painter.setClipRect(geometry.bodyArea());
    paintCells(painter, geometry, scene);
    painter.restore();
    paintBlocks(painter, geometry, scene);
    // The now line lies over the blocks and under the ghost.
    if (scene.today)
        paintNowLine(painter, geometry, *scene.time, *scene.today);
    if (!scene.ghost.isEmpty())
        paintGhost(painter, geometry, scene.ghost, scene.ghostTimes);
    // The time column and headings come after the body so blocks and lines scrolled beneath them
    // are covered.
    if (exposes(scene, QRectF(0, 0, GridGeometry::timeColumnWidth, geometry.area().height())))
        paintTimeColumn(painter, geometry, scene);
    if (exposes(scene, QRectF(0, 0, geometry.area().width(), geometry.headingHeight())))
        paintHeadings(painter, geometry, scene);
    if (scene.navigator)
        paintNavigator(painter, geometry);
    painter.restore();
}
