#include "schedule/gridnowline.h"
#include "schedule/gridpainter.h"
#include "schedule/minuteclock.h"
#include "schedule/nowmarks.h"
#include "schedule/plannergrid.h"
#include "schedule/todaybutton.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Friday 19 January 2024: four day columns Friday, Saturday, Sunday, Monday.
const QDate friday(2024, 1, 19);
const QDate monday(2024, 1, 22);

bool isLine(QRgb pixel)
{
    const QColor c = GridLook::nowLine;
    return qAbs(qRed(pixel) - c.red()) <= 8 && qAbs(qGreen(pixel) - c.green()) <= 8
        && qAbs(qBlue(pixel) - c.blue()) <= 8;
}

// Pixels of the line's colour in the rectangle.
int linePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += isLine(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The rows of `column` that the line at `y` may cover, with its dot.
QRect around(const QRect &column, int y)
{
    return QRect(column.left(), y - 4, column.width(), 9);
}

// The regions a widget was asked to paint.
class PaintRecorder : public QObject
{
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class TestNowLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlannerGrid> grid;
    QDateTime now;

    QImage screen() const { return grid->viewport()->grab().toImage(); }
    // Four day columns from `day`, as the main window gives them.
    void showDays(const QDate &day) { grid->setView({ ViewMode::days, 4, 1, day }, {}); }
    int lineY() const { return int(*nowLineY(grid->geometry(), grid->model().timeLayout(), now.time())); }
    QRect columnBody(int p) const
    {
        const GridGeometry g = grid->geometry();
        const QRectF body = g.bodyArea();
        return QRectF(g.columnX(p) + 1, body.top(), g.columnWidth(p) - 3, body.height()).toRect();
    }

private slots:
    void init()
    {
        // GIVEN four day columns from a Friday, 08:00 to 16:00 in 30-minute rows of 60 px
        // (2 px a minute), and a clock at 10:15 on the Monday
        now = QDateTime(monday, QTime(10, 15));
        grid = std::make_unique<PlannerGrid>();
        grid->setRegionalSettings(RegionalSettings::danish());
        grid->resize(700, 1100);
        showDays(friday);
        grid->setDisplayScale(60);
        grid->applyTimeLayout({ 30, 16, 31 }, loadOpeningHours({}, false));
        grid->setClock([this] { return now; });
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup() { grid.reset(); }

    void theLineCrossesTodaysColumnsAndTheHeadingIsMarked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("resources");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<std::vector<int>>("lineColumns");
        QTest::addColumn<std::vector<int>>("markedHeadings"); // column headings, or groups in the group row
        using V = std::vector<int>;
        const int days = int(ViewMode::days), dayRes = int(ViewMode::daysPerResource),
                  resDay = int(ViewMode::resourcesPerDay);
        QTest::newRow("days: Monday is the last")
            << days << 4 << 1 << friday << QTime(10, 15) << V { 3 } << V { 3 };
        QTest::newRow("days per resource: Monday of both")
            << dayRes << 2 << 2 << monday.addDays(-1) << QTime(10, 15) << V { 1, 3 } << V { 1, 3 };
        QTest::newRow("resources per day: Monday's group")
            << resDay << 2 << 2 << monday.addDays(-1) << QTime(10, 15) << V { 2, 3 } << V { 1 };
        QTest::newRow("after the last row: the heading alone")
            << days << 4 << 1 << friday << QTime(16, 0) << V {} << V { 3 };
        QTest::newRow("today not shown")
            << days << 4 << 1 << friday.addDays(-7) << QTime(10, 15) << V {} << V {};
    }
    void theLineCrossesTodaysColumnsAndTheHeadingIsMarked()
    {
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(int, resources);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(std::vector<int>, lineColumns);
        QFETCH(std::vector<int>, markedHeadings);
        now = QDateTime(monday, time);
        grid->setView({ ViewMode(mode), days, resources, day }, {});
        // WHEN the line is switched on
        grid->setNowLineShown(true);
        const QImage image = screen();
        const GridGeometry g = grid->geometry();
        // THEN exactly today's columns carry it, at the time's height, and nowhere else
        for (int p = 0; p < grid->model().columnCount(); ++p) {
            const bool expected = std::count(lineColumns.begin(), lineColumns.end(), p) > 0;
            const QRect body = columnBody(p);
            if (expected) {
                const int y = lineY();
                QVERIFY2(linePixels(image, QRect(body.left(), y - 1, body.width(), 2)) == 2 * body.width(),
                    qPrintable(QStringLiteral("column %1").arg(p)));
                QCOMPARE(linePixels(image, body), linePixels(image, around(body, y)));
            } else {
                QCOMPARE(linePixels(image, body), 0);
            }
        }
        // AND today's date heading has the mark along its foot
        const bool groupRow = ViewMode(mode) == ViewMode::resourcesPerDay;
        const int headings = groupRow ? days : grid->model().columnCount();
        for (int h = 0; h < headings; ++h) {
            const QRectF r = groupRow ? g.groupHeadingRect(h * resources, resources) : g.columnHeadingRect(h);
            const QPoint foot(int(r.center().x()), int(r.bottom()) - 2); // above the heading's line
            const bool expected = std::count(markedHeadings.begin(), markedHeadings.end(), h) > 0;
            QVERIFY2(isLine(image.pixel(foot)) == expected, qPrintable(QStringLiteral("heading %1").arg(h)));
        }
    }

    void theLineMovesWithTheMinuteRepaintingOnlyItsStrips()
    {
        grid->setNowLineShown(true);
        const int before = lineY();
        QVERIFY(isLine(screen().pixel(columnBody(3).center().x(), before)));
        QCoreApplication::processEvents(); // the paint that switching on asked for
        PaintRecorder recorder;
        grid->viewport()->installEventFilter(&recorder);
        // WHEN the clock reaches 10:20 and its timer fires
        now = QDateTime(monday, QTime(10, 20));
        grid->nowLine()->clock()->tick();
        QTRY_VERIFY(recorder.paints > 0);
        grid->viewport()->removeEventFilter(&recorder);
        // THEN the line stands 10 px lower
        const int after = lineY();
        QCOMPARE(after - before, 10);
        const QImage image = screen();
        const QRect monday = columnBody(3);
        QCOMPARE(linePixels(image, monday), linePixels(image, around(monday, after)));
        QVERIFY(isLine(image.pixel(monday.center().x(), after)));
        QVERIFY(!isLine(image.pixel(monday.center().x(), before)));
        // AND only the strips it left and entered were painted: across Monday's column, a few
        // pixels high
        const QRect painted = recorder.painted.boundingRect();
        QVERIFY2(painted.top() >= before - 6 && painted.bottom() <= after + 6,
            qPrintable(QStringLiteral("painted %1..%2").arg(painted.top()).arg(painted.bottom())));
        QVERIFY(!recorder.painted.intersects(columnBody(0)));
        QVERIFY(painted.right() <= monday.right() + 3);
    }

    void aNewDayMovesTheMarksAndTheButtonsDate()
    {
        grid->setNowLineShown(true);
        QCOMPARE(grid->nowLine()->button()->date(), monday);
        // WHEN the clock passes midnight into Tuesday, which the grid does not show
        now = QDateTime(monday.addDays(1), QTime(8, 30));
        grid->nowLine()->clock()->tick();
        // THEN no line and no marked heading are left, and the button shows the 23rd
        QCOMPARE(linePixels(screen(), QRect(QPoint(0, 0), grid->viewport()->size())), 0);
        QCOMPARE(grid->nowLine()->button()->date(), monday.addDays(1));
    }

    void printingLeavesTheMarksOut()
    {
        grid->setNowLineShown(true);
        QImage page(700, 1000, QImage::Format_RGB32);
        QImage screenView = page;
        {
            QPainter painter(&page);
            grid->paintView(painter, QRectF(0, 0, 700, 1000));
        }
        {
            QPainter painter(&screenView);
            grid->paintView(painter, QRectF(0, 0, 700, 1000), true);
        }
        QCOMPARE(linePixels(page, page.rect()), 0);
        QVERIFY(linePixels(screenView, screenView.rect()) > 100);
    }

    void buttonAndKeyBringTheGridBackToToday_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+T") << true;
    }
    void buttonAndKeyBringTheGridBackToToday()
    {
        QFETCH(bool, key);
        // GIVEN a low grid, a fortnight later, and a clock at 14:00 on the Monday (below the
        // rows in view)
        grid->resize(700, 400);
        grid->setNowLineShown(true);
        now = QDateTime(monday, QTime(14, 0));
        showDays(friday.addDays(14));
        QSignalSpy requests(grid.get(), &PlannerGrid::todayRequested);
        // (the main window moves the view to the day asked for)
        connect(grid.get(), &PlannerGrid::todayRequested, this, [this](const QDate &day) { showDays(day); });
        TodayButton *button = grid->findChild<TodayButton *>(QStringLiteral("bToday"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->toolTip(), QStringLiteral("Gå til i dag (Ctrl+T)"));
        QVERIFY(grid->viewport()->geometry().contains(button->geometry()));
        // WHEN the button is clicked or the key pressed
        if (key) {
            grid->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(grid.get()));
            QTest::keyClick(grid.get(), Qt::Key_T, Qt::ControlModifier);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // THEN the grid asks for today, starts on it, and scrolls the line into view
        QCOMPARE(grid->model().view().day, monday);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).toDate(), monday);
        const QRectF body = grid->geometry().bodyArea();
        QVERIFY2(lineY() > body.top() && lineY() < body.bottom(), qPrintable(QString::number(lineY())));
        QVERIFY(linePixels(screen(), columnBody(0)) > 0);
    }

    void offShowsNothingAndIgnoresTheKey()
    {
        // GIVEN the line switched on and off again
        grid->setNowLineShown(true);
        grid->setNowLineShown(false);
        QVERIFY(!grid->nowLine()->clock()->isRunning());
        QSignalSpy requests(grid.get(), &PlannerGrid::todayRequested);
        showDays(friday.addDays(14));
        // THEN no button, no line, no mark, and the key does nothing
        QVERIFY(!grid->nowLine()->button()->isVisible());
        showDays(friday);
        QCOMPARE(linePixels(screen(), QRect(QPoint(0, 0), grid->viewport()->size())), 0);
        showDays(friday.addDays(14));
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        QTest::keyClick(grid.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(grid->model().view().day, friday.addDays(14));
        QCOMPARE(requests.size(), 0);
    }
};

QTEST_MAIN(TestNowLine)
#include "tst_nowline.moc"
