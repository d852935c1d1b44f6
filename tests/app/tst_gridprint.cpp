/*
 * Tests printing of the planner grid by pointing the main window's default printer at a PDF file
 * and reading that file back with the pdfinfo and pdftotext tools. initTestCase builds one main
 * window on a test database, and every slot shares it, so a slot that changes the window size or
 * column widths puts them back after printing. The column slot works out where each date heading
 * should be centred from the on-screen column widths, then compares that with the word boxes
 * pdftotext reports. The last slot checks the error message shown when there is no default
 * printer, and skips on machines that have one.
 */
#include "app/mainwindow.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"

#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {

// Returns the tool's standard output decoded as UTF-8. It waits at most 30 seconds, so if the tool
// fails to start or is still running, the result may be empty or partial.
QString run(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The middle of each word of a PDF page that equals one of `words`, in points from the left.
QList<qreal> wordCentres(const QString &pdf, const QStringList &words)
{
    // With -bbox, pdftotext writes each word as a word element carrying its box in points, and "-"
    // sends that to standard output.
    const QString boxes = run("pdftotext", { "-bbox", pdf, "-" });
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<qreal> centres;
    // The outer loop runs over the wanted words, so the centres come back in the order of `words`,
    // not in page order, and each occurrence of a word on the page adds one entry.
    for (const QString &wanted : words) {
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Captures 1 and 2 are xMin and xMax, and capture 3 is the word. For example, xMin 100
            // and xMax 150 give a centre of 125 pt.
            if (m.captured(3) == wanted)
                centres.append((m.captured(1).toDouble() + m.captured(2).toDouble()) / 2);
        }
    }
    return centres;
}

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db, so it is destroyed first, while the database it opened still exists.
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase()
    {
        // QSKIP inside initTestCase skips every slot of the class, not only this function.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The demo appointments start on the first working day from "today".
        m_db = std::make_unique<TestDatabase>(true, QDate(2024, 1, 15));
        const Environment e = testEnvironment(m_db->folder());
        m_window = std::make_unique<MainWindow>(e);
        // The database must open before createWindows builds the windows on it.
        QVERIFY(m_window->openDatabase());
        m_window->createWindows();
        m_window->show();
    }

    void printsTheCurrentViewOnOnePage()
    {
        QTemporaryDir dir;
        const QString pdf = QDir(dir.path()).filePath("grid.pdf");
        // The callback configures the printer the print command uses. Here it writes to a PDF in a
        // temporary directory, so no physical printer is involved.
        m_window->setDefaultPrinter([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        MessageRecorder recorder;
        // The PDF is read as soon as trigger returns, so printing has to be complete by then.
        m_window->findChild<QAction *>("Udskriv1")->trigger();
        QVERIFY(recorder.shown.isEmpty());

        const QString info = run("pdfinfo", { pdf });
        // The \b keeps a count such as 12 from matching, so the check passes only for exactly one
        // page.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(info));
        // -layout keeps the text in columns roughly where it sits on the page, so the headings and
        // times can be found as whole strings.
        const QString text = run("pdftotext", { "-layout", pdf, "-" });
        // Every shown day's heading, the first and last shown rows, and an appointment.
        for (const char *expected : { "15-01-2024", "19-01-2024", "08:00", "23:30", "Morgenmøde" })
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    // Five day columns: automatic widths in a window narrower than the page, fixed widths that
    // fit, and fixed widths with a zoomed column that together are wider than the page.
    void printedColumnsKeepTheirWidthOnScreen_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("fixedWidth");
        QTest::addColumn<int>("zoomedWidth");
        QTest::addColumn<bool>("shareThePage");
        // A width of 0 leaves the column width unset, which is the automatic case. The third row
        // expects 4 × 200 + 400 = 1200 pixels of columns, more than the page holds.
        QTest::newRow("automatic widths, narrow window") << 620 << 0 << 0 << false;
        QTest::newRow("fixed widths that fit") << 1000 << 100 << 0 << false;
        QTest::newRow("fixed and zoomed, too wide together") << 1000 << 200 << 400 << true;
    }
    void printedColumnsKeepTheirWidthOnScreen()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, fixedWidth);
        QFETCH(int, zoomedWidth);
        QFETCH(bool, shareThePage);
        // GIVEN the grid's columns on screen
        auto *grid = m_window->findChild<PlannerGrid *>(QStringLiteral("DBPlanner1"));
        QVERIFY(grid);
        const QSize windowSize = m_window->size();
        m_window->resize(windowWidth, windowSize.height());
        grid->setFixedColumnWidth(fixedWidth);
        grid->setZoomedColumnWidth(zoomedWidth);
        // zoomColumn must succeed for the zoomed width to apply to the first day column.
        if (zoomedWidth > 0)
            QVERIFY(grid->zoomColumn(0));
        // The widths are read from the grid's geometry before printing, one per model column.
        QList<qreal> onScreen;
        for (int p = 0; p < grid->model().columnCount(); ++p)
            onScreen.append(grid->geometry().columnWidth(p));

        // WHEN the grid is printed
        QTemporaryDir dir;
        const QString pdf = QDir(dir.path()).filePath("grid.pdf");
        qreal pageWidth = 0;
        qreal pointsPerPixel = 0;
        m_window->setDefaultPrinter([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The page width is in printer device pixels. pointsPerPixel converts them to PDF
            // points at 72 per inch; at 1200 dpi, for example, one pixel is 0.06 pt.
            pageWidth = printer.pageLayout().fullRectPixels(printer.resolution()).width();
            pointsPerPixel = 72.0 / printer.resolution();
        });
        m_window->findChild<QAction *>("Udskriv1")->trigger();
        // Restored right after printing because the window is shared with the other slots.
        grid->setFixedColumnWidth(0);
        grid->setZoomedColumnWidth(0);
        m_window->resize(windowSize);

        // THEN each column keeps its width on screen, or all share the page right of the time
        // column equally: each date heading is centred in its column
        const qreal room = pageWidth - 41;
        // The on-screen widths are used as printer pixels unchanged, so a column keeps its width
        // only if one screen pixel prints as one printer pixel.
        QList<qreal> widths = onScreen;
        // When sharing, every column gets room divided by the column count. For example, a room of
        // 1000 over five columns gives 200 each.
        if (shareThePage)
            widths.fill(room / widths.size());
        else
            QVERIFY(std::accumulate(onScreen.begin(), onScreen.end(), 0.0) <= room);
        const QList<qreal> headings
            = wordCentres(pdf, { "15-01-2024", "16-01-2024", "17-01-2024", "18-01-2024", "19-01-2024" });
        // Each date must appear exactly once in the PDF for the centres to pair up with the
        // columns.
        QCOMPARE(headings.size(), widths.size());
        qreal left = 40;
        for (int p = 0; p < widths.size(); ++p) {
            // Example: left 40, width 200 and 0.5 points per pixel give (40 + 100) × 0.5 = 70 pt,
            // and the found centre must lie within 1.5 pt of that.
            const qreal centre = (left + widths[p] / 2) * pointsPerPixel;
            QVERIFY2(qAbs(headings[p] - centre) <= 1.5,
                qPrintable(QStringLiteral("column %1 centred at %2 pt, expected %3 pt")
                               .arg(p)
                               .arg(headings[p])
                               .arg(centre)));
            left += widths[p];
        }
    }

    void noDefaultPrinterIsReported()
    {
        // Runs only where Qt finds no default printer, because otherwise printing would succeed.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        // Puts back the real printer lookup in place of the PDF callbacks set by the earlier
        // slots.
        m_window->setDefaultPrinter(useSystemDefaultPrinter);
        MessageRecorder recorder;
        m_window->findChild<QAction *>("Udskriv1")->trigger();
        // Exactly one message must be shown, and it must be an error with the fixed text.
        QCOMPARE(recorder.shown.size(), 1);
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
        QCOMPARE(recorder.shown.first().text,
            QStringLiteral("Der er ingen standardprinter. Vælg en i computerens printerindstillinger."));
    }
};

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
