/*
 * Tests the view menu: the three display modes (VisMode1..3), the day count items and the count of
 * resources shown (VisRes1..5), together with the zoom buttons and how the right-hand panel hides
 * its parts as it gets shorter. Each test starts a RunningProgram with a number of resources and
 * clicks actions or buttons by object name. It then checks the grid model's view mode, which item
 * of each menu group is ticked, the shown resource range, whether the resource controls are
 * enabled, and the column and group headings. MessageRecorder catches message boxes; every test
 * expects none except the zoom refusal.
 */
#include "app/viewdisplay.h"
#include "data/resourcestore.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "testsupport/messagerecorder.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The headings of `count` date columns from the start day, as the grid writes them.
QStringList dates(int count)
{
    QStringList list;
    // One heading per day from RunningProgram::today, in dd-MM-yyyy form.
    for (int i = 0; i < count; ++i)
        list.append(RunningProgram::today.addDays(i).toString(QStringLiteral("dd-MM-yyyy")));
    return list;
}

QStringList names(int count)
{
    // mid returns fewer names when resourceNames is shorter than `count`.
    return RunningProgram::resourceNames.mid(0, count);
}

QStringList repeated(const QStringList &list, int times)
{
    QStringList all;
    for (int i = 0; i < times; ++i)
        all += list;
    return all;
}

QString dayItemName(int days)
{
    // One day has its own item name; 3 gives N3Dage1.
    return days == 1 ? QStringLiteral("N1Dag1") : QStringLiteral("N%1Dage1").arg(days);
}

// The names of the ticked items of one menu group, e.g. "VisMode" 1..3.
QString ticked(RunningProgram &program, const QString &prefix, int items)
{
    // The checked items are joined by commas. One ticked item gives just its name, and two would
    // give both, failing the comparison. Prefix N uses the day item names instead of N plus a
    // number.
    QStringList names;
    for (int i = 1; i <= items; ++i) {
        const QString name = prefix == QLatin1String("N") ? dayItemName(i) : prefix + QString::number(i);
        if (program.action(name)->isChecked())
            names.append(name);
    }
    return names.join(QLatin1Char(','));
}

QString windowText(RunningProgram &program)
{
    const PlannerView &q = program.window().view();
    // First and last shown resource index, e.g. "0..2" for three resources from the first.
    return QStringLiteral("%1..%2").arg(q.firstResource).arg(q.lastResource);
}

int modeNumber(ViewMode mode)
{
    // Gives the mode its menu item number, so it can be compared with VisMode%1. 0 is returned
    // only for a value outside the three modes.
    switch (mode) {
    case ViewMode::days:
        return 1;
    case ViewMode::daysPerResource:
        return 2;
    case ViewMode::resourcesPerDay:
        return 3;
    }
    return 0;
}

QStringList resourceControlsEnabled(RunningProgram &program, bool enabled)
{
    // Collects the controls among the resource picker, group and paging buttons whose enabled
    // state differs from `enabled`. An empty list means all agree, and on failure the comparison
    // names the odd ones.
    QStringList wrong;
    for (const char *name : { "DbMekLookUp", "ResGroup", "bMekTilbage", "bMekFrem" }) {
        if (program.control<QWidget>(QLatin1String(name))->isEnabled() != enabled)
            wrong.append(QLatin1String(name));
    }
    return wrong;
}

} // namespace

class TestViewMenu : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the resource count, the clicks in order, then the expected mode number, day
    // count, resources shown, resource range, whether resource controls are enabled, and the
    // column and group headings. In mode 2 the dates repeat once per resource group, e.g. 7 days
    // and 5 resources give 35 columns. In mode 3 the names repeat per day under date groups, e.g.
    // 3 days and 2 resources give 6. A refused click leaves the state as it was.
    void transitions_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("columnHeadings");
        QTest::addColumn<QStringList>("groupHeadings");

        const QStringList none;
        QTest::newRow("start-up") << 3 << none << 1 << 5 << 1 << "0..0" << true << dates(5) << none;
        QTest::newRow("3 Ressource from Normal: three resource groups")
            << 3 << QStringList { "VisRes3" } << 2 << 5 << 3 << "0..2" << true << repeated(dates(5), 3)
            << names(3);
        QTest::newRow("4 Ressource refused with 3 resources")
            << 3 << QStringList { "VisRes3", "VisRes4" } << 2 << 5 << 3 << "0..2" << true
            << repeated(dates(5), 3) << names(3);
        QTest::newRow("Flere dage pr. Ressource. keeps one resource and window 0..0")
            << 3 << QStringList { "VisMode2" } << 2 << 5 << 1 << "0..0" << true << dates(5) << names(1);
        QTest::newRow("Flere Ressourcer pr dag., 3 days, 2 resources: 6 columns")
            << 3 << QStringList { "VisMode3", "N3Dage1", "VisRes2" } << 3 << 3 << 2 << "0..1" << true
            << repeated(names(2), 3) << dates(3);
        QTest::newRow("7 Dage with 5 resources: 35 columns")
            << 5 << QStringList { "VisRes5", "N7Dage1" } << 2 << 7 << 5 << "0..4" << true
            << repeated(dates(7), 5) << names(5);
        QTest::newRow("1 Ressource in a resource mode keeps the mode")
            << 3 << QStringList { "VisMode3", "VisRes3", "VisRes1" } << 3 << 5 << 1 << "0..0" << true
            << repeated(names(1), 5) << dates(5);
        QTest::newRow("resource count kept when the mode changes")
            << 3 << QStringList { "VisRes2", "VisMode3" } << 3 << 5 << 2 << "0..1" << true
            << repeated(names(2), 5) << dates(5);
        // With 5 resources and 2 shown, each bMekFrem moves the range by two, 0..1 to 2..3 to
        // 4..5. VisMode1 then resets it to 0..0 and turns the resource controls off.
        QTest::newRow("Normal uden Ressource. after paging to 4..5")
            << 5 << QStringList { "VisRes2", "bMekFrem", "bMekFrem", "VisMode1" } << 1 << 5 << 1 << "0..0"
            << false << dates(5) << none;
        QTest::newRow("1 Dag in Normal")
            << 3 << QStringList { "N1Dag1" } << 1 << 1 << 1 << "0..0" << true << dates(1) << none;
        QTest::newRow("only resource 0: Flere dage pr. Ressource. refused")
            << 1 << QStringList { "VisMode2" } << 1 << 5 << 1 << "0..0" << true << dates(5) << none;
        QTest::newRow("only resource 0: Flere Ressourcer pr dag. refused")
            << 1 << QStringList { "VisMode3" } << 1 << 5 << 1 << "0..0" << true << dates(5) << none;
        QTest::newRow("only resource 0: 2 Ressource refused")
            << 1 << QStringList { "VisRes2" } << 1 << 5 << 1 << "0..0" << true << dates(5) << none;
        QTest::newRow("only resource 0: 1 Ressource in Normal disables the picker")
            << 1 << QStringList { "VisRes1" } << 1 << 5 << 1 << "0..0" << false << dates(5) << none;
        QTest::newRow("2 resources: 3 Ressource refused (boundary)")
            << 2 << QStringList { "VisRes2", "VisRes3" } << 2 << 5 << 2 << "0..1" << true
            << repeated(dates(5), 2) << names(2);
    }
    void transitions()
    {
        QFETCH(int, resources);
        QFETCH(QStringList, clicks);
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(int, shown);
        QFETCH(QString, window);
        QFETCH(bool, enabled);
        QFETCH(QStringList, columnHeadings);
        QFETCH(QStringList, groupHeadings);

        MessageRecorder recorder;
        RunningProgram program(resources);
        QVERIFY(program.started());
        // Clicks run in order, so a later click meets the state the earlier ones left.
        for (const QString &name : clicks)
            program.click(name);

        QCOMPARE(modeNumber(program.grid().model().view().mode), mode);
        QCOMPARE(ticked(program, QStringLiteral("VisMode"), 3), QStringLiteral("VisMode%1").arg(mode));
        QCOMPARE(ticked(program, QStringLiteral("N"), 7), dayItemName(days));
        QCOMPARE(ticked(program, QStringLiteral("VisRes"), 5), QStringLiteral("VisRes%1").arg(shown));
        QCOMPARE(program.window().view().shownResourceCount(), shown);
        QCOMPARE(windowText(program), window);
        QCOMPARE(resourceControlsEnabled(program, enabled), QStringList());
        QCOMPARE(program.columnHeadings(), columnHeadings);
        QCOMPARE(program.groupHeadings(), groupHeadings);
        // Refused changes must be silent, so no row may leave a message.
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
    }

    void oneRessourceGoesBackToNormalWhenOnlyResource0IsLeft()
    {
        // GIVEN two resources shown side by side, and then resource 1 deleted by another copy
        RunningProgram program(2);
        QVERIFY(program.started());
        program.click(QStringLiteral("VisRes2"));
        QCOMPARE(program.grid().model().view().mode, ViewMode::daysPerResource);
        ResourceStore(program.otherCopy()).deleteResource(1);

        // WHEN the user asks for one resource
        program.click(QStringLiteral("VisRes1"));

        // THEN the view is "Normal uden Ressource." with the picker and paging off, and the
        // resource modes are refused from now on
        QCOMPARE(program.grid().model().view().mode, ViewMode::days);
        QVERIFY(program.action(QStringLiteral("VisMode1"))->isChecked());
        QCOMPARE(resourceControlsEnabled(program, false), QStringList());
        // The resource modes are now refused, so the mode stays days and VisMode2 stays unticked.
        program.click(QStringLiteral("VisMode2"));
        QCOMPARE(program.grid().model().view().mode, ViewMode::days);
        QVERIFY(!program.action(QStringLiteral("VisMode2"))->isChecked());
    }

    void zoomWithAutomaticWidthExplainsItself()
    {
        // GIVEN fixed column widths but no zoom width, so the zoom buttons show
        MessageRecorder recorder;
        RunningProgram program(1, "[Diverse]\nAutoBrede=0\nCellBrede=60\nZoom=0\n");
        QVERIFY(program.started());
        auto *zoom = program.control<QToolButton>(QStringLiteral("SpeedButton1"));
        QVERIFY(zoom->isVisible());
        program.grid().selectCells(1, 0, 1);

        program.click(QStringLiteral("SpeedButton1"));

        // The refusal comes as two message texts, and column 1 keeps CellBrede's 60.
        QCOMPARE(recorder.texts(),
            (QStringList { "Zomm virker ikke når brede på kolonner er sat til auto brede.",
                "Kan ændres under: opsætning -> indstillinger" }));
        QCOMPARE(program.grid().geometry().columnWidth(1), 60.0);
    }

    void zoomWidensTheSelectedColumnOnly_data()
    {
        QTest::addColumn<bool>("inTimeColumn");
        QTest::newRow("selection in column 2") << false;
        QTest::newRow("selection in the time column") << true;
    }
    // With Zoom=150, only the selected day column grows to 150. A click in the time labels selects
    // no position (-1), so zoom changes nothing. SpeedButton2 then puts column 2 back to 60.
    void zoomWidensTheSelectedColumnOnly()
    {
        QFETCH(bool, inTimeColumn);
        MessageRecorder recorder;
        RunningProgram program(1, "[Diverse]\nAutoBrede=0\nCellBrede=60\nZoom=150\n");
        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        // The time label of row 2 lies outside the day columns, so clicking it tests the
        // no-selection case.
        const QPoint where = inTimeColumn ? grid.geometry().timeLabelRect(2).center().toPoint()
                                          : grid.cellRect(2, 2).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(grid.model().selectedPosition(), inTimeColumn ? -1 : 2);

        program.click(QStringLiteral("SpeedButton1"));

        QList<qreal> widths;
        // Five positions: the five day columns of the start-up view.
        for (int p = 0; p < grid.model().columnCount(); ++p)
            widths.append(grid.geometry().columnWidth(p));
        QCOMPARE(widths,
            inTimeColumn ? (QList<qreal> { 60, 60, 60, 60, 60 }) : (QList<qreal> { 60, 60, 150, 60, 60 }));
        program.click(QStringLiteral("SpeedButton2"));
        QCOMPARE(grid.geometry().columnWidth(2), 60.0);
        QVERIFY(recorder.shown.isEmpty());
    }

    // Calender2 shows at 400 but not at 289, and Calender3 at 430 but not at 400. ResGroup first
    // shows at 525, so 524 and 525 mark its exact boundary. Calender1 stays at every height.
    void rightPanelGivesWayFromTheBottom_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("calendar2");
        QTest::addColumn<bool>("calendar3");
        QTest::addColumn<bool>("resourceGroup");
        QTest::newRow("289") << 289 << false << false << false;
        QTest::newRow("400") << 400 << true << false << false;
        QTest::newRow("430") << 430 << true << true << false;
        QTest::newRow("524") << 524 << true << true << false;
        QTest::newRow("525") << 525 << true << true << true;
    }
    void rightPanelGivesWayFromTheBottom()
    {
        QFETCH(int, height);
        QFETCH(bool, calendar2);
        QFETCH(bool, calendar3);
        QFETCH(bool, resourceGroup);
        RunningProgram program(3);
        QVERIFY(program.started());
        QWidget *panel = program.control<QWidget>(QStringLiteral("AdvPanel2"));
        MainWindow &window = program.window();

        // Only the height changes, by the amount the panel lacks. QTRY_COMPARE then waits while
        // events are processed, since the layout settles through the event loop.
        window.resize(window.width(), window.height() + height - panel->height());

        QTRY_COMPARE(panel->height(), height);
        QVERIFY(program.control<QWidget>(QStringLiteral("Calender1"))->isVisible());
        QCOMPARE(program.control<QWidget>(QStringLiteral("Calender2"))->isVisible(), calendar2);
        QCOMPARE(program.control<QWidget>(QStringLiteral("Calender3"))->isVisible(), calendar3);
        QCOMPARE(program.control<QWidget>(QStringLiteral("ResGroup"))->isVisible(), resourceGroup);
    }
};

QTEST_MAIN(TestViewMenu)
#include "tst_viewmenu.moc"
