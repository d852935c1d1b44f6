#pragma once

#include "appointmentitem.h"
#include "blockplacement.h"
#include "gridgeometry.h"
#include "nowmarks.h"
#include "timelayout.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QStringList>
#include <optional>
#include <vector>

class QPainter;

// The grid's fixed look.
namespace GridLook {
inline const QColor buttonFace(0xF0, 0xF0, 0xF0);
inline const QColor colorActive(Qt::white);
inline const QColor colorNonActive(0xC0, 0xC0, 0xC0); // silver
inline const QColor tooltipYellow(0xFF, 0xFF, 0xE1);
inline const QColor selection(0x99, 0xC9, 0xEF);
inline const QColor lines(0xD8, 0xD8, 0xD8);
inline const QColor headingLines(0xA0, 0xA0, 0xA0);
inline const QColor nowLine(0xE0, 0x28, 0x28);
inline const QColor todayHeading(0xFC, 0xE6, 0xE4);

// 0x00BBGGRR: red in the low byte.
QColor fromColourValue(qint64 value);

// The faint speckle tiled over open cells: mostly #F7F7F7, 144 × 144 pixels.
const QImage &openCellTexture();
} // namespace GridLook

// Laid-out block texts, kept between paints of the same items (cleared when they change).
struct BlockTextCache
{
    struct Texts
    {
        QStaticText caption;
        std::vector<QStaticText> lines;
    };
    QHash<int, Texts> byItem;
};

// Everything the painter shows besides the geometry.
struct GridScene
{
    QStringList columnHeadings;
    QStringList groupHeadings; // empty without a group row
    int columnsPerGroup = 1;
    const TimeLayout *time = nullptr;
    const std::vector<AppointmentItem> *items = nullptr;
    const std::vector<PlacedBlock> *blocks = nullptr;
    QChar timeSeparator = u':';
    int selectionFirstColumn = -1; // the selected cells: columns first..last, rows start..end
    int selectionLastColumn = -1;
    int selectionStart = 0;
    int selectionEnd = 0; // the row after the last selected
    int selectedItem = -1; // index into items
    bool navigator = true;
    QRectF ghost; // where a block being dragged would land; empty without a drag
    QString ghostTimes; // the times it would have there
    QRectF exposed; // the part to paint, when not all: what lies wholly outside is skipped
    BlockTextCache *texts = nullptr; // optional
    std::optional<TodayMarks> today; // the screen's marks of today and the time; none in print
};

// The time bar's label of a row that starts `minute` minutes after the first shown day's
// midnight: the time of day, so a row before that midnight reads as the evening before.
QString timeBarText(int minute, QChar timeSeparator);

// The label with a dragged block's times, at the top left of its ghost and as wide as the
// text: a ghost too low for it has it reach below.
QRectF ghostLabelRect(const QRectF &ghost, const QString &times);

// Paints the whole grid into the area of `geometry`, with the painter's origin at its top left.
void paintGrid(QPainter &painter, const GridGeometry &geometry, const GridScene &scene);
