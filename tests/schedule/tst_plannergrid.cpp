#include "platform/errors.h"
#include "schedule/gridpainter.h"
#include "schedule/plannergrid.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Friday 19 January 2024: columns Friday, Saturday, Sunday, Monday.
const QDate friday(2024, 1, 19);

bool near(QRgb pixel, const QColor &colour, int tolerance = 2)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

AppointmentItem appointment(const QString &key, int dayOffset, QTime start, QTime end, qint64 colour)
{
    AppointmentItem a;
    a.key = key;
    a.start = QDateTime(friday.addDays(dayOffset), start);
    a.end = QDateTime(friday.addDays(dayOffset), end);
    a.heading = QStringLiteral("Eftersyn");
    a.colour = colour;
    return a;
}

} // namespace

Q_DECLARE_METATYPE(CellSelection)

class TestPlannerGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlannerGrid> grid;

private slots:
    void init()
    {
        // GIVEN four day columns from a Friday, 08:00 to 16:00 in 30-minute rows of 20 px,
        // with the built-in opening hours (weekdays 08-16, weekend closed)
        grid = std::make_unique<PlannerGrid>();
        grid->setRegionalSettings(RegionalSettings::danish());
        grid->resize(600, 500);
        grid->setView({ ViewMode::days, 4, 1, friday }, {});
        grid->setDisplayScale(20);
        grid->applyTimeLayout({ 30, 16, 31 }, loadOpeningHours({}, false));
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup() { grid.reset(); }

    void closedSaturdayIsSilverAndOpenWeekdayWhite()
    {
        const QImage image = grid->viewport()->grab().toImage();
        const QPoint weekday = grid->cellRect(0, 3).center();
        const QPoint saturday = grid->cellRect(1, 3).center();
        QVERIFY2(qGray(image.pixel(weekday)) >= 0xEE, qPrintable(QColor(image.pixel(weekday)).name()));
        QVERIFY(near(image.pixel(saturday), GridLook::colorNonActive));
        QCOMPARE(grid->model().columnHeading(1), QStringLiteral("20-01-2024"));
    }

    void blockIsDrawnInItsColourWhereItsRectangleIs()
    {
        // WHEN a pure blue appointment (0x00BBGGRR) is given on Monday 09:00-12:00
        grid->setItems({ appointment(QStringLiteral("{A}"), 3, QTime(9, 0), QTime(12, 0), 0xFF0000) });
        const QRect rect = grid->itemRect(QStringLiteral("{A}"));
        QVERIFY(rect.isValid());
        QCOMPARE(rect.top(), grid->cellRect(3, 2).top());
        const QImage image = grid->viewport()->grab().toImage();
        // THEN the body's first bands, below the caption bar, are blue, shading to grey at the
        // bottom; the caption bar is white and the gap beside the block is not blue
        const QPoint firstBand(rect.right() - 4, rect.top() + 22);
        QVERIFY2(near(image.pixel(firstBand), QColor(0, 0, 255), 40),
            qPrintable(QColor(image.pixel(firstBand)).name()));
        QVERIFY(near(image.pixel(QPoint(rect.right() - 4, rect.bottom() - 3)), GridLook::buttonFace, 12));
        QVERIFY(near(image.pixel(QPoint(rect.left() + 3, rect.top() + 3)), Qt::white));
        const QPoint gap(grid->cellRect(3, 4).right() - 4, rect.center().y());
        QVERIFY(!near(image.pixel(gap), QColor(0, 0, 255), 60));

        // AND selected, the whole block lies on the tooltip yellow, the caption bar too, and
        // its caption is red
        QVERIFY(grid->selectItem(QStringLiteral("{A}")));
        const QImage selected = grid->viewport()->grab().toImage();
        QVERIFY(near(selected.pixel(firstBand), GridLook::tooltipYellow));
        const QPoint captionBar(rect.left() + 3, rect.top() + 3);
        QVERIFY2(near(selected.pixel(captionBar), GridLook::tooltipYellow),
            qPrintable(QColor(selected.pixel(captionBar)).name()));
        int redCaptionPixels = 0;
        for (int y = rect.top() + 1; y < rect.top() + 16; ++y) {
            for (int x = rect.left() + 1; x < rect.right(); ++x) {
                const QColor c(selected.pixel(x, y));
                redCaptionPixels += c.red() > 200 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
            }
        }
        QVERIFY(redCaptionPixels > 10);
    }

    void barsShowTheirHeadingAndLeaveTheDatesReadable()
    {
        const QImage before = grid->viewport()->grab().toImage();
        // WHEN two appointments longer than a day cover the four days
        AppointmentItem first = appointment(QStringLiteral("{L1}"), -2, QTime(8, 0), QTime(8, 0), 0x000080);
        first.end = first.end.addDays(8);
        first.heading = QStringLiteral("Udlejet");
        AppointmentItem second = first;
        second.key = QStringLiteral("{L2}");
        second.colour = 0xFFFFFF;
        grid->setItems({ first, second });
        const QImage after = grid->viewport()->grab().toImage();

        // THEN every date heading looks as it did without them
        for (int p = 0; p < 4; ++p) {
            const QRect heading = grid->geometry().columnHeadingRect(p).toRect().adjusted(1, 0, -1, 0);
            QCOMPARE(after.copy(heading), before.copy(heading));
        }
        // AND each bar piece carries text: pixels of a colour far from its fill
        for (const QString &key : { QStringLiteral("{L1}"), QStringLiteral("{L2}") }) {
            const QColor fill = GridLook::fromColourValue(key == "{L1}" ? 0x000080 : 0xFFFFFF);
            int textPixels = 0;
            for (const PlacedBlock &b : grid->model().blocks()) {
                if (grid->model().items()[b.item].key != key || b.column != 0)
                    continue;
                const QRect r = grid->geometry()
                                    .blockRect(b, grid->model().timeLayout())
                                    .toRect()
                                    .adjusted(2, 2, -2, -2);
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        textPixels += near(after.pixel(x, y), fill, 100) ? 0 : 1;
            }
            QVERIFY2(textPixels > 10, qPrintable(key));
        }
    }

    void mouseSelectsRunsAndBlocks()
    {
        grid->setItems({ appointment(QStringLiteral("{A}"), 0, QTime(9, 0), QTime(10, 0), 255) });
        QSignalSpy rightClicks(grid.get(), &PlannerGrid::plannerRightClick);
        QSignalSpy itemClicks(grid.get(), &PlannerGrid::itemRightClick);
        QWidget *area = grid->viewport();

        // WHEN cells 3..5 of column 2 are dragged over
        QTest::mousePress(area, Qt::LeftButton, {}, grid->cellRect(2, 3).center());
        QTest::mouseMove(area, grid->cellRect(2, 5).center());
        QTest::mouseRelease(area, Qt::LeftButton, {}, grid->cellRect(2, 5).center());
        QCOMPARE(grid->model().selectedPosition(), 2);
        QCOMPARE(grid->model().selectionStartRow(), 3);
        QCOMPARE(grid->model().selectionEndRow(), 6);
        QCOMPARE(grid->model().cellTime(2, 3), QDateTime(friday.addDays(2), QTime(9, 30)));

        // WHEN the block is clicked it is selected, with its times as texts
        QTest::mouseClick(area, Qt::LeftButton, {}, grid->itemRect(QStringLiteral("{A}")).center());
        QCOMPARE(grid->model().selectedItemCount(), 1);
        QCOMPARE(grid->model().selectedItem()->key, QStringLiteral("{A}"));
        QCOMPARE(grid->model().selectedStartText(), QStringLiteral("9:00"));
        QCOMPARE(grid->model().selectedEndText(), QStringLiteral("10:00"));

        // WHEN it is right-clicked, its key is reported; a right click elsewhere is reported and
        // leaves the selection as it was, for the command to work on
        QTest::mouseClick(area, Qt::RightButton, {}, grid->itemRect(QStringLiteral("{A}")).center());
        QCOMPARE(itemClicks.size(), 1);
        QCOMPARE(itemClicks.first().first().toString(), QStringLiteral("{A}"));
        const CellSelection blockCells = grid->model().cellSelection();
        QTest::mouseClick(area, Qt::RightButton, {}, grid->cellRect(1, 7).center());
        QCOMPARE(rightClicks.size(), 1);
        QCOMPARE(grid->model().selectedItemCount(), 1);
        QCOMPARE(grid->model().cellSelection(), blockCells);
        QTest::mouseClick(area, Qt::LeftButton, {}, grid->cellRect(2, 3).center());
        QTest::mouseClick(area, Qt::RightButton, {}, grid->cellRect(1, 7).center());
        QCOMPARE(rightClicks.size(), 2);
        QCOMPARE(grid->model().selectedItemCount(), 0);
        QCOMPARE(grid->model().cellSelection(), CellSelection::cell(2, 3));

        // WHEN the time column is clicked, the position is -1
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, grid->cellRect(0, 2).center().y()));
        QCOMPARE(grid->model().selectedPosition(), -1);
    }

    void aSelectionIsKeptThroughEveryLayout_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<CellSelection>("expected");
        // Column 2 rows 4..5 (10:00-11:00) are selected before each change.
        QTest::newRow("another day") << "day" << CellSelection { 2, 4, 2, 5 };
        QTest::newRow("more days") << "7 days" << CellSelection { 2, 4, 2, 5 };
        QTest::newRow("too few days: the first cell") << "2 days" << CellSelection::cell(0, 0);
        QTest::newRow("a resource mode") << "mode" << CellSelection { 2, 4, 2, 5 };
        QTest::newRow("quarter hours: the same times") << "15 minutes" << CellSelection { 2, 8, 2, 11 };
        QTest::newRow("rows from 09:00: the same times") << "from 9" << CellSelection { 2, 2, 2, 3 };
        QTest::newRow("rows from 12:00: the first cell") << "from 12" << CellSelection::cell(0, 0);
    }
    void aSelectionIsKeptThroughEveryLayout()
    {
        QFETCH(QString, change);
        grid->selectCells(2, 4, 6);
        if (change == QLatin1String("day"))
            grid->setView({ ViewMode::days, 4, 1, friday.addDays(3) }, {});
        else if (change == QLatin1String("7 days"))
            grid->setView({ ViewMode::days, 7, 1, friday }, {});
        else if (change == QLatin1String("2 days"))
            grid->setView({ ViewMode::days, 2, 1, friday }, {});
        else if (change == QLatin1String("mode"))
            grid->setView({ ViewMode::resourcesPerDay, 4, 1, friday }, {});
        else if (change == QLatin1String("15 minutes"))
            grid->applyTimeLayout({ 15, 16, 31 }, loadOpeningHours({}, false));
        else if (change == QLatin1String("from 9"))
            grid->applyTimeLayout({ 30, 18, 31 }, loadOpeningHours({}, false));
        else if (change == QLatin1String("from 12"))
            grid->applyTimeLayout({ 30, 24, 31 }, loadOpeningHours({}, false));
        QTEST(grid->model().cellSelection(), "expected");
    }

    void aNewGridHasItsFirstCellSelected()
    {
        PlannerGrid fresh;
        QCOMPARE(fresh.model().cellSelection(), CellSelection::cell(0, 0));
        QCOMPARE(fresh.model().cellTime(fresh.model().selectedPosition(), fresh.model().selectionStartRow()),
            QDateTime(fresh.model().view().day, QTime(0, 0)));
    }

    void dragAcrossColumnsSelectsARectangle()
    {
        QWidget *area = grid->viewport();
        // WHEN cells are dragged from Sunday 10:00 to Saturday 11:00
        QTest::mousePress(area, Qt::LeftButton, {}, grid->cellRect(2, 4).center());
        QTest::mouseMove(area, grid->cellRect(1, 6).center());
        QTest::mouseRelease(area, Qt::LeftButton, {}, grid->cellRect(1, 6).center());
        // THEN both columns are selected and the leftmost is the position
        QCOMPARE(grid->model().cellSelection(), (CellSelection { 2, 4, 1, 6 }));
        QCOMPARE(grid->model().selectedPosition(), 1);
        QCOMPARE(grid->model().selectionStartRow(), 4);
        QCOMPARE(grid->model().selectionEndRow(), 7);
        // AND both are painted selected, the column beside them is not
        const QImage image = grid->viewport()->grab().toImage();
        QVERIFY(near(image.pixel(grid->cellRect(1, 5).center()), GridLook::selection));
        QVERIFY(near(image.pixel(grid->cellRect(2, 5).center()), GridLook::selection));
        QVERIFY(!near(image.pixel(grid->cellRect(3, 5).center()), GridLook::selection));
        QVERIFY(!near(image.pixel(grid->cellRect(1, 7).center()), GridLook::selection));
    }

    void dragOutOfTheBodyStopsAtTheNearestEdge_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<CellSelection>("expected");
        // Pressed on column 1 row 5; all 16 rows and 4 columns are in view.
        QTest::newRow("up into the heading") << QPoint(200, 10) << CellSelection { 1, 5, 1, 0 };
        QTest::newRow("down below the rows") << QPoint(200, 480) << CellSelection { 1, 5, 1, 15 };
        QTest::newRow("down out of the grid") << QPoint(200, 560) << CellSelection { 1, 5, 1, 15 };
        QTest::newRow("into the time column") << QPoint(10, 150) << CellSelection { 1, 5, 0, 5 };
        QTest::newRow("out to the right") << QPoint(700, 150) << CellSelection { 1, 5, 3, 5 };
        QTest::newRow("up out of the grid") << QPoint(200, -30) << CellSelection { 1, 5, 1, 0 };
    }
    void dragOutOfTheBodyStopsAtTheNearestEdge()
    {
        QFETCH(QPoint, to);
        QWidget *area = grid->viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, grid->cellRect(1, 5).center());
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
        QTEST(grid->model().cellSelection(), "expected");
    }

    void dragHeldBeyondTheBodyScrollsItUntilReleased()
    {
        // GIVEN rows of 40 px: the body shows about 11 of the 16 rows
        grid->setDisplayScale(40);
        QScrollBar *scroll = grid->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QWidget *area = grid->viewport();
        const int x = grid->cellRect(1, 0).center().x();

        // WHEN a drag from row 3 is held below the grid
        QTest::mousePress(area, Qt::LeftButton, {}, grid->cellRect(1, 3).center());
        QTest::mouseMove(area, QPoint(x, area->height() + 20));
        // THEN the body scrolls to its end and the selection follows to the last row
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        QTRY_COMPARE(grid->model().cellSelection(), (CellSelection { 1, 3, 1, 15 }));

        // WHEN it is held up in the heading, it scrolls back and selects up to the first row
        QTest::mouseMove(area, QPoint(x, 10));
        QTRY_COMPARE(scroll->value(), 0);
        QTRY_COMPARE(grid->model().cellSelection(), (CellSelection { 1, 3, 1, 0 }));

        // WHEN it is released beyond the body, the scrolling stops
        QTest::mouseMove(area, QPoint(x, area->height() + 20));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(x, area->height() + 20));
        const int stopped = scroll->value();
        QTest::qWait(200);
        QCOMPARE(scroll->value(), stopped);
        QVERIFY(stopped < scroll->maximum());
    }

    void keysMoveAndExtendTheSelectionAndScroll()
    {
        grid->setFocus();
        grid->setDisplayScale(40); // 16 rows of 40 px: more than the view holds
        grid->selectCells(1, 2, 3);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->model().selectionStartRow(), 3);
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->model().selectionStartRow(), 3);
        QCOMPARE(grid->model().selectionEndRow(), 6);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->model().selectedPosition(), 2);
        QCOMPARE(grid->model().selectionEndRow() - grid->model().selectionStartRow(), 1);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->model().selectionStartRow(), 15);
        const QRect last = grid->cellRect(2, 15);
        QVERIFY2(last.bottom() <= grid->viewport()->height(), "the selection stays in view");
        // Insert and Delete do nothing.
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        QCOMPARE(grid->model().selectionStartRow(), 15);
    }

    void headingButtonsAskForADayStep()
    {
        // WHEN the heading's next button is clicked once and its previous button twice
        QSignalSpy steps(grid.get(), &PlannerGrid::dayStepRequested);
        const GridGeometry g = grid->geometry();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, g.nextButtonRect().center().toPoint());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, g.previousButtonRect().center().toPoint());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, g.previousButtonRect().center().toPoint());
        // THEN each click asks for one day on or back; the grid keeps its day until it is given
        // the next view
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.at(0).at(0).toInt(), 1);
        QCOMPARE(steps.at(1).at(0).toInt(), -1);
        QCOMPARE(steps.at(2).at(0).toInt(), -1);
        QCOMPARE(grid->model().view().day, friday);
    }

    void invalidCellCoordinatesAreRefused_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("row");
        QTest::newRow("negative position") << -1 << 0;
        QTest::newRow("negative row") << 0 << -1;
    }
    void invalidCellCoordinatesAreRefused()
    {
        QFETCH(int, p);
        QFETCH(int, row);
        try {
            grid->model().cellTime(p, row);
            QFAIL("no error");
        } catch (const MirvoError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid cell coordinates"));
        }
    }

    void zoomWidensOneColumnOnlyWithFixedWidths()
    {
        QVERIFY(!grid->zoomColumn(0)); // automatic widths
        grid->setFixedColumnWidth(80);
        grid->setZoomedColumnWidth(200);
        QVERIFY(!grid->zoomColumn(4));
        QVERIFY(grid->zoomColumn(1));
        QCOMPARE(grid->geometry().columnWidth(1), 200.0);
        QCOMPARE(grid->geometry().columnWidth(2), 80.0);
        QVERIFY(grid->unzoomColumn(1));
        QCOMPARE(grid->geometry().columnWidth(1), 80.0);
    }

    void printingPaintsTheWholeViewOnOnePage()
    {
        grid->setItems({ appointment(QStringLiteral("{A}"), 0, QTime(15, 0), QTime(15, 30), 0xFF0000) });
        QImage page(700, 1000, QImage::Format_RGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        grid->paintView(painter, QRectF(0, 0, 700, 1000));
        painter.end();
        // The last row (15:30) reaches the page's bottom; the 15:00 block lies on the page.
        const qreal rowHeight = (1000 - 40 - 1) / 16.0;
        const int lastRowY = int(40 + 15.5 * rowHeight);
        QVERIFY(qGray(page.pixel(100, lastRowY)) > 0xE0);
        const int blockBand = int(40 + 14 * rowHeight) + 22;
        QVERIFY2(near(page.pixel(140, blockBand), QColor(0, 0, 255), 60),
            qPrintable(QColor(page.pixel(140, blockBand)).name()));
    }
};

QTEST_MAIN(TestPlannerGrid)
#include "tst_plannergrid.moc"
