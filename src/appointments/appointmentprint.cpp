/*
 * Lays out and prints the one-appointment sheet, measuring every place in microns and turning it
 * into printer dots through Sheet. print wraps the heading and notes into lines with wrapText and
 * lets pageStarts split the note lines over pages. On each page it then draws the boxed date and
 * time header, adds the centred heading on the first page only, and draws that page's share of the
 * lines below. preparePrinter sets the page size and margins that the printable room is measured
 * in, so it runs before print.
 */
#include "appointmentprint.h"

#include "platform/errors.h"
#include "platform/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace AppointmentPrint {

namespace {

    // Template measures, in thousandths of a millimetre relative to their band.
    constexpr int HeaderBandHeight = 25135;
    constexpr int LabelLeft = 10319;
    constexpr int ValueLeft = 26723;
    constexpr int DateTop = 3704;
    constexpr int StartTop = 9260;
    constexpr int EndTop = 15346;
    constexpr int DetailLeft = 5556;
    constexpr int DetailWidth = 192617;
    constexpr int HeadingTop = 1323;
    constexpr int HeadingHeight = 4995;
    constexpr int TextTop = 9525;
    constexpr int LineWidth = 265;

    class Sheet
    {
    public:
        // Resolution is dots per inch and an inch is 25400 microns, so at 600 dpi one micron is
        // about 0.0236 dots and LineWidth 265 becomes about 6.3 dots.
        explicit Sheet(QPrinter &printer)
            : m_printer(printer)
            , m_dotsPerMicron(printer.resolution() / 25400.0)
        { }

        qreal dots(int microns) const { return microns * m_dotsPerMicron; }
        qreal pageHeight() const
        {
            return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
        }

    private:
        QPrinter &m_printer;
        qreal m_dotsPerMicron;
    };

    // Header labels size themselves to their text, so they are drawn unclipped from their corner.
    void drawLabel(QPainter &painter, const Sheet &sheet, int left, int top, const QString &text)
    {
        painter.drawText(QRectF(sheet.dots(left), sheet.dots(top), 0, 0),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
    }

    void drawHeader(QPainter &painter, const Sheet &sheet, const AppointmentPrintout &printout)
    {
        painter.setPen(QPen(Qt::black, sheet.dots(LineWidth)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(sheet.dots(5556), sheet.dots(1852), sheet.dots(192352), sheet.dots(21167)));

        painter.setFont(arial(12));
        drawLabel(painter, sheet, LabelLeft, DateTop, QStringLiteral("Dato:"));
        drawLabel(painter, sheet, ValueLeft, DateTop, printout.dateText);
        drawLabel(painter, sheet, LabelLeft, StartTop, QStringLiteral("Fra:"));
        drawLabel(painter, sheet, ValueLeft, StartTop, printout.startText);
        drawLabel(painter, sheet, LabelLeft, EndTop, QStringLiteral("Til:"));
        drawLabel(painter, sheet, ValueLeft, EndTop, printout.endText);
    }

    void drawLines(QPainter &painter, const QStringList &lines, int first, int count, qreal left, qreal top,
        qreal width, Qt::Alignment alignment)
    {
        // Metrics are taken for the painter's device, the printer, so line spacing is in the same
        // dots as every position it is added to.
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (int i = 0; i < count; ++i) {
            const QRectF box(left, top + i * metrics.lineSpacing(), width, metrics.lineSpacing());
            painter.drawText(
                box, alignment | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, lines.at(first + i));
        }
    }

} // namespace

QString dateText(const QDate &date, QChar dateSeparator)
{
    const auto digits
        = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    // Each field is zero-padded to its width: day 5 and month 3 become "05" and "03", and a year
    // below 1000 gets leading zeros up to four digits.
    return digits(date.day(), 2) + dateSeparator + digits(date.month(), 2) + dateSeparator
        + digits(date.year(), 4);
}

void preparePrinter(QPrinter &printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Report"));
}

QStringList wrapText(const QString &text, const QFont &font, qreal width, QPaintDevice *device)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // CRLF becomes one break so no carriage return is left inside a printed line, and tabs become
    // spaces because every line is drawn as a single plain line.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(u'\t', u' ');
    for (const QString &paragraph : normalised.split(u'\n')) {
        // A blank paragraph still takes a line, so blank lines in the notes keep their space:
        // "a\n\nb" gives three lines.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width lays out this line; textStart and textLength then give the slice
            // of the paragraph it holds, so the wrap points come from the printer's own font
            // metrics.
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

QList<int> pageStarts(int lineCount, qreal lineHeight, qreal firstPageRoom, qreal laterPageRoom)
{
    QList<int> starts { 0 };
    if (lineHeight <= 0)
        return starts;
    int line = 0;
    qreal room = firstPageRoom;
    while (true) {
        // At least one line per page makes the loop always advance, even when the room is smaller
        // than a line or negative. Example: 100 lines of 10 dots, first room 250 and later room
        // 400: 25 lines fit, then 40, giving starts 0, 25 and 65; the next step reaches 105, which
        // is past 100, so it stops. With zero lines the first step already reaches the end, which
        // leaves one page.
        const int fitting = std::max(1, static_cast<int>(room / lineHeight));
        line += fitting;
        if (line >= lineCount)
            return starts;
        starts.append(line);
        room = laterPageRoom;
    }
}

void print(const AppointmentPrintout &printout, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString target
            = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw MirvoError(QStringLiteral("Printing on %1 could not start").arg(target));
    }
    const Sheet sheet(printer);
    const qreal left = sheet.dots(DetailLeft);
    const qreal width = sheet.dots(DetailWidth);

    const QFont headingFont = arial(12, true);
    const QStringList headingLines = wrapText(printout.heading, headingFont, width, &printer);
    const qreal headingSpacing = QFontMetricsF(headingFont, &printer).lineSpacing();
    // The heading box is fixed; a heading too long for it wraps and pushes the text down instead of being
    // cut.
    const qreal headingOverflow
        = std::max<qreal>(0, headingLines.size() * headingSpacing - sheet.dots(HeadingHeight));

    const QFont textFont = arial(10);
    const QStringList lines = wrapText(printout.notes, textFont, width, &printer);
    const qreal lineSpacing = QFontMetricsF(textFont, &printer).lineSpacing();
    // At 600 dpi the heading box is about 118 dots, so a three-line heading at 60 dots per line
    // overflows by 62 and the first page's notes start 62 dots lower; later pages have no heading,
    // so their text starts where the heading would be.
    const qreal firstTextTop = sheet.dots(HeaderBandHeight + TextTop) + headingOverflow;
    const qreal laterTextTop = sheet.dots(HeaderBandHeight + HeadingTop);
    // Each page's room is the paint height left below where its text starts; a long heading can
    // make the first room tiny or negative, and pageStarts still puts one line there.
    const QList<int> starts = pageStarts(
        lines.size(), lineSpacing, sheet.pageHeight() - firstTextTop, sheet.pageHeight() - laterTextTop);

    for (int page = 0; page < starts.size(); ++page) {
        if (page > 0)
            printer.newPage();
        drawHeader(painter, sheet, printout);
        if (page == 0) {
            painter.setFont(headingFont);
            drawLines(painter, headingLines, 0, headingLines.size(), left,
                sheet.dots(HeaderBandHeight + HeadingTop), width, Qt::AlignHCenter);
        }
        // A page ends where the next one begins, and the last ends at the final line. With empty
        // notes the single page draws no note lines but still prints the header and heading.
        const int end = page + 1 < starts.size() ? starts.at(page + 1) : lines.size();
        painter.setFont(textFont);
        drawLines(painter, lines, starts.at(page), end - starts.at(page), left,
            page == 0 ? firstTextTop : laterTextTop, width, Qt::AlignLeft);
    }
    painter.end();
}

} // namespace AppointmentPrint
