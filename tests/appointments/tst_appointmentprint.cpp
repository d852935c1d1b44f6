/*
 * Tests printing from AppointmentDialog by setting its printer chooser to write a PDF, clicking
 * the print button, and reading the file back with poppler's pdftotext and pdfinfo. The whole
 * class is skipped when either tool is missing. Checks cover the printed fields, the page count,
 * page size and title, and that the dialog stays open with its draft unchanged. Other cases cover
 * a cancelled chooser, an output file that cannot be opened and is reported through
 * MessageRecorder, and AppointmentPrint::wrapText called directly.
 */
#include "appointments/appointmentdialog.h"
#include "appointments/appointmentprint.h"
#include "testsupport/messagerecorder.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Output of a poppler tool run on a PDF file; empty when it fails.
QString poppler(const QString &tool, const QStringList &arguments)
{
    // Waits up to 30 seconds; a timeout, a tool that cannot start or a non-zero exit gives an
    // empty string, so the caller's check fails instead of hanging.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &file, int page = 0)
{
    QStringList arguments;
    // A page above 0 becomes both first and last page, so only that page is read; 0 reads all
    // pages.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    // "-layout" keeps a label and its value on one line for the regular expressions; "-" sends the
    // text to standard output.
    return poppler(QStringLiteral("pdftotext"), arguments << "-layout" << file << "-");
}

QString pdfInfo(const QString &file, const QString &key)
{
    // Takes the value of a "Key: value" line from pdfinfo's output; the key is inserted into the
    // pattern as given, and a missing key yields an empty string.
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(poppler(QStringLiteral("pdfinfo"), { file })).captured(1).trimmed();
}

PrinterChooser printTo(const QString &file)
{
    // Sends output to a PDF file and returns true, so printing goes on without a dialog.
    return [file](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
}

void clickPrint(AppointmentDialog &dialog)
{
    // The print button is found by its object name Button3.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button3")), Qt::LeftButton);
}

} // namespace

class TestAppointmentPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed");
    }

    void printsTheFieldsAsTheyStand()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("aftale.pdf"));
        // Records the messages shown, so an empty list proves the invalid start "9:60" printed
        // without any error.
        MessageRecorder recorder;
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setPrinterChooser(printTo(file));
        AppointmentDraft fields;
        fields.date = QDate(2024, 3, 5);
        fields.startText = QStringLiteral("9:60");
        fields.endText = QStringLiteral("10");
        fields.heading = QStringLiteral("Eftersyn af bil");
        fields.noteLines = { "Skift olie", "Tjek bremser" };
        dialog.setDraft(fields);
        dialog.show();

        clickPrint(dialog);

        QVERIFY(recorder.shown.isEmpty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.draft().startText, QStringLiteral("9:60"));
        // storedNotes ends every line with CRLF, the final line included.
        QCOMPARE(storedNotes(dialog.draft().noteLines), QStringLiteral("Skift olie\r\nTjek bremser\r\n"));

        const QString text = pdfText(file);
        // The Danish date prints day-month-year with '-', as dateText does.
        QVERIFY2(QRegularExpression(QStringLiteral("Dato:\\s+05-03-2024")).match(text).hasMatch(),
            qPrintable(text));
        QVERIFY2(
            QRegularExpression(QStringLiteral("Fra:\\s+9:60\\s")).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(
            QRegularExpression(QStringLiteral("Til:\\s+10\\s")).match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Eftersyn af bil")));
        QVERIFY(text.indexOf(QStringLiteral("Skift olie")) < text.indexOf(QStringLiteral("Tjek bremser")));
        QCOMPARE(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("1"));
        // The page size is letter and the PDF title is "Report".
        QVERIFY(pdfInfo(file, QStringLiteral("Page size")).contains(QStringLiteral("letter")));
        QCOMPARE(pdfInfo(file, QStringLiteral("Title")), QStringLiteral("Report"));
    }

    void emptyHeadingStillPrintsTheHeader()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tom.pdf"));
        AppointmentDialog dialog(RegionalSettings::usEnglish());
        dialog.setPrinterChooser(printTo(file));
        AppointmentDraft fields;
        fields.date = QDate(2024, 12, 31);
        fields.startText = QStringLiteral("9:30 AM");
        fields.endText = QStringLiteral("11 PM");
        dialog.setDraft(fields);
        clickPrint(dialog);
        const QString text = pdfText(file);
        // The US settings print 31/12/2024 day first with '/'; with an empty heading the time
        // values must still appear.
        QVERIFY2(text.contains(QStringLiteral("31/12/2024")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("9:30 AM")));
        QVERIFY(text.contains(QStringLiteral("11 PM")));
    }

    void longTextContinuesOnFurtherPages()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lang.pdf"));
        QStringList lines;
        // 120 short lines plus one 400-word line, enough to need wrapping and more than one page.
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Linje %1").arg(i);
        QStringList words;
        for (int i = 1; i <= 400; ++i)
            words << QStringLiteral("ord%1").arg(i);
        lines << words.join(u' ');
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setPrinterChooser(printTo(file));
        AppointmentDraft fields;
        fields.startText = QStringLiteral("8");
        fields.endText = QStringLiteral("9");
        fields.noteLines = lines;
        dialog.setDraft(fields);

        clickPrint(dialog);

        const int pages = pdfInfo(file, QStringLiteral("Pages")).toInt();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // The last page must hold the final word and the repeated "Dato:" header.
        const QString last = pdfText(file, pages);
        QVERIFY2(last.contains(QStringLiteral("ord400")), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Dato:")));
        const QString all = pdfText(file);
        for (const QString &expected : { QStringLiteral("Linje 1"), QStringLiteral("Linje 120"),
                 QStringLiteral("ord1"), QStringLiteral("ord200") }) {
            // Matched as whole words, so "Linje 1" is not found inside "Linje 10" nor "ord1"
            // inside "ord100".
            const QRegularExpression word(QStringLiteral("(^|\\s)%1(\\s|$)").arg(expected));
            QVERIFY2(word.match(all).hasMatch(), qPrintable(expected));
        }
    }

    void cancelledPrintDialogPrintsNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("aldrig.pdf"));
        AppointmentDialog dialog(RegionalSettings::danish());
        bool asked = false;
        // Returning false cancels; the file name is set so the test can show no file was made.
        dialog.setPrinterChooser([&](QPrinter &printer, QWidget *) {
            asked = true;
            printer.setOutputFileName(file);
            return false;
        });
        AppointmentDraft fields;
        fields.heading = QStringLiteral("Syn");
        dialog.setDraft(fields);
        dialog.show();
        clickPrint(dialog);
        QVERIFY(asked);
        QVERIFY(!QFile::exists(file));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.draft().heading, QStringLiteral("Syn"));
    }

    void printerThatCannotStartIsReported()
    {
        QTemporaryDir dir;
        MessageRecorder recorder;
        AppointmentDialog dialog(RegionalSettings::danish());
        // The "mangler" subfolder does not exist in the temporary folder, so the printer cannot
        // start; exactly one Error message must appear.
        dialog.setPrinterChooser(printTo(dir.filePath(QStringLiteral("mangler/aftale.pdf"))));
        dialog.show();
        clickPrint(dialog);
        QCOMPARE(recorder.shown.size(), 1);
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
        QVERIFY(dialog.isVisible());
    }

    void wrappingKeepsEveryCharacter()
    {
        // A small image serves only as the paint device for font metrics.
        QImage device(10, 10, QImage::Format_RGB32);
        QFont font(QStringLiteral("Arial"), 10);
        const QString paragraph
            = QStringLiteral("en lang linje med mange ord og et meget langt ord: ") + QString(80, u'x');
        const qreal width = 150;
        const QStringList lines
            = AppointmentPrint::wrapText(paragraph + QStringLiteral("\r\n\r\nslut"), font, width, &device);
        QVERIFY(lines.size() > 4);
        QCOMPARE(lines.at(lines.size() - 2), QString());
        QCOMPARE(lines.last(), QStringLiteral("slut"));
        // Joining the paragraph's lines with nothing between them must give back the paragraph
        // exactly, so no break loses or adds a character.
        QCOMPARE(lines.mid(0, lines.size() - 2).join(QString()), paragraph);
        const QFontMetricsF metrics(font, &device);
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= width, qPrintable(line));
        // Empty text yields no lines at all.
        QVERIFY(AppointmentPrint::wrapText(QString(), font, width, &device).isEmpty());
    }
};

QTEST_MAIN(TestAppointmentPrint)
#include "tst_appointmentprint.moc"
