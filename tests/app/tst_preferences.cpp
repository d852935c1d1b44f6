#include "app/gridediting.h"
#include "app/liverefresh.h"
#include "appointments/appointmentlistwindow.h"
#include "runningprogram.h"
#include "schedule/gridgeometry.h"
#include "schedule/gridmodel.h"
#include "schedule/gridnowline.h"
#include "schedule/plannergrid.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testfiles.h"

#include <QFileInfo>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

// Everything the window shows of its display preferences, as one text to compare.
QString shownPreferences(RunningProgram &program)
{
    const GridModel &grid = program.grid().model();
    const TimeLayout &rows = grid.timeLayout();
    const auto visible = [&program](const QString &name) {
        return program.control<QWidget>(name)->isVisible() ? QStringLiteral("shown")
                                                           : QStringLiteral("hidden");
    };
    QStringList open;
    for (int p = 0; p < grid.columnCount(); ++p)
        open.append(QStringLiteral("%1-%2").arg(rows.openStartRow(p)).arg(rows.openEndRow(p)));
    return QStringLiteral("rows %1-%2 of %3 min, open %4; row height %5; widths %6/%7; zoom %8; "
                          "refresh %9; live %10; now line %11; drag %12; find %13")
        .arg(rows.displayStart)
        .arg(rows.displayEnd)
        .arg(rows.displayUnit)
        .arg(open.join(QLatin1Char(' ')))
        .arg(grid.displayScale())
        .arg(grid.fixedColumnWidth())
        .arg(grid.zoomedColumnWidth())
        .arg(visible(QStringLiteral("SpeedButton1")), visible(QStringLiteral("bMultiUser")))
        .arg(program.window().liveRefresh()->isRunning())
        .arg(program.grid().nowLine()->isShown())
        .arg(program.window().gridEditing()->isEnabled())
        .arg(program.control<AppointmentListWindow>(QStringLiteral("frmAftaler"))->findEnabled());
}

// Opens the settings window from the menu and closes it by "&Luk" without a change.
bool closeSettingsUntouched(RunningProgram &program)
{
    return answerDialog(
        QStringLiteral("frmIndstillinger"),
        [](QDialog *window) {
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        },
        [&] { program.click(QStringLiteral("Indstillinger1")); });
}

} // namespace

// The display preferences take one route into the window: the start-up and the settings
// window's closing show the same for the same file, and applying them again changes nothing.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("quarter hours from 07:00 to 18:00, tall rows") << QByteArray(
            "[Options]\nDisplayUnit=15\n[ActiveTime]\nStart=14\nStop=36\n[Diverse]\nCellHight=40\n");
        QTest::newRow("five minutes, the opening hours of the table")
            << QByteArray("[Options]\nDisplayUnit=5\n[ActiveTime]\nUseActiveTime=1\nStart=12\nStop=40\n");
        QTest::newRow("fixed widths") << QByteArray("[Diverse]\nAutoBrede=0\nCellBrede=120\nZoom=300\n");
        QTest::newRow("shared use, live") << QByteArray("[Diverse]\nMultiUser=1\n");
        QTest::newRow("shared use, not live") << QByteArray("[Diverse]\nMultiUser=1\nAutoRefresh=0\n");
        QTest::newRow("every opt-in feature") << QByteArray("[Extra]\nDragEdit=1\nNowLine=1\nFindList=1\n");
    }

    void theSettingsWindowShowsAFileAsTheStartDoes_data() { files_data(); }
    void theSettingsWindowShowsAFileAsTheStartDoes()
    {
        // GIVEN one program started on the file and another started without one, whose
        // Mirvo.ini then gets the file (only the opening-hours switch is not the settings
        // window's: both start with it)
        QFETCH(QByteArray, settings);
        MessageRecorder recorder;
        RunningProgram started(1, settings);
        QVERIFY(started.started());
        const QByteArray switchOnly = settings.contains("UseActiveTime=1")
            ? QByteArray("[ActiveTime]\nUseActiveTime=1\n")
            : QByteArray();
        RunningProgram later(1, switchOnly);
        QVERIFY(later.started());
        const QString laterFile = settingsFilePath(QFileInfo(later.window().databasePath()).path());
        writeFile(laterFile, settings);

        // WHEN the second program's settings window is opened on it and closed
        QVERIFY(closeSettingsUntouched(later));

        // THEN both show the same, and the second runs with what a start would read from the
        // file as the window wrote it
        QCOMPARE(shownPreferences(later), shownPreferences(started));
        QCOMPARE(later.window().preferences(), readDisplayPreferences(IniFile(laterFile)));
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
    }

    void applyingTheSameAgainChangesNothing_data() { files_data(); }
    void applyingTheSameAgainChangesNothing()
    {
        // GIVEN a program started on the file
        QFETCH(QByteArray, settings);
        MessageRecorder recorder;
        RunningProgram program(1, settings);
        QVERIFY(program.started());
        const QString before = shownPreferences(program);

        // WHEN the settings window and then the opening-hours window close without a change
        QVERIFY(closeSettingsUntouched(program));
        const QString afterSettings = shownPreferences(program);
        QVERIFY(answerDialog(
            QStringLiteral("frmArbejdstider"),
            [](QDialog *window) {
                QTest::mouseClick(
                    window->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            },
            [&] { program.click(QStringLiteral("Arbejdstider1")); }));

        // THEN the window shows what it showed, the live updates of shared use still running
        QCOMPARE(afterSettings, before);
        QCOMPARE(shownPreferences(program), before);
        QVERIFY2(recorder.shown.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('|'))));
    }

    void theGridKeepsItsZoomAndSelectionThroughTheOpeningHoursWindow()
    {
        // GIVEN fixed widths, cells selected late in the day and their column zoomed
        MessageRecorder recorder;
        RunningProgram program(1, "[Diverse]\nAutoBrede=0\nCellBrede=120\nZoom=300\n");
        QVERIFY(program.started());
        PlannerGrid &grid = program.grid();
        grid.selectCells(2, 25, 27);
        program.click(QStringLiteral("SpeedButton1"));
        QCOMPARE(grid.geometry().columnWidth(2), 300.0);

        // WHEN the opening-hours window closes
        QVERIFY(answerDialog(
            QStringLiteral("frmArbejdstider"),
            [](QDialog *window) {
                QTest::mouseClick(
                    window->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            },
            [&] { program.click(QStringLiteral("Arbejdstider1")); }));

        // THEN the column stays zoomed and the same cells selected
        QCOMPARE(grid.geometry().columnWidth(2), 300.0);
        QCOMPARE(grid.model().selectedPosition(), 2);
        QCOMPARE(grid.model().selectionStartRow(), 25);
        QCOMPARE(grid.model().selectionEndRow(), 27);
        QVERIFY(recorder.shown.isEmpty());
    }

    void anUnreadableOpeningHoursTableIsSaidAndTheRestStarts()
    {
        // GIVEN a Settings table without Sunday's closing time, an appointment of today and
        // tall rows from 08:00 in Mirvo.ini
        MessageRecorder recorder;
        RunningProgram program(1, "[ActiveTime]\nStart=16\n[Diverse]\nCellHight=40\n",
            RegionalSettings::danish(), [](QSqlDatabase db) {
                QSqlQuery q(db);
                QVERIFY2(
                    q.exec(QStringLiteral("ALTER TABLE Settings RENAME COLUMN SondagTil TO SondagLukket")),
                    qPrintable(q.lastError().text()));
            });
        QVERIFY(program.started());
        program.addAppointment(QDateTime(RunningProgram::today, QTime(9, 0)),
            QDateTime(RunningProgram::today, QTime(10, 0)), 0, "Today's");

        // WHEN the grid is moved a day back
        program.showDay(RunningProgram::today.addDays(-1));

        // THEN the failure was said once, and the grid shows the preferences and its appointments
        QCOMPARE(recorder.shown.size(), 1);
        QCOMPARE(program.grid().model().timeLayout().displayStart, 16);
        QCOMPARE(program.grid().model().displayScale(), 40);
        QCOMPARE(program.shownBlocks(), QStringList { "Today's@1" });
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
