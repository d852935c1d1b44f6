/*
 * Tests the appointment list window's search. With finding off, the list has no search line and
 * the database gets no search index; with it on, typing, a resource's name and a from-date each
 * narrow the listed rows, and choosing a row closes the list and turns the planner grid to that
 * appointment's date and resource page with the appointment selected. Each test starts a
 * RunningProgram, adds appointments, opens the list with "Aftaler1" and drives it inside
 * answerDialog's callback. Rows are read on another thread, so every check waits with answered()
 * first.
 */
#include "appointments/appointmentlistwindow.h"
#include "data/appointmentlistmodel.h"
#include "data/searchindex.h"
#include "runningprogram.h"
#include "schedule/plannergrid.h"
#include "schedule/plannerview.h"
#include "testsupport/messagerecorder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Settings that turn finding on; a program started without them, as in the first test, shows no
// search line.
const QByteArray findListOn("[Extra]\nFindList=1\n");

// Only whole hours are needed here, so the minutes are always zero.
QDateTime at(const QDate &date, int hour)
{
    return QDateTime(date, QTime(hour, 0));
}

// Headings are read in model row order, so comparing these lists checks the order as well as which
// rows are listed.
QStringList listedSubjects(AppointmentListWindow *list)
{
    QStringList subjects;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        subjects << list->model()->appointmentAt(row).heading;
    return subjects;
}

// Waits until the list shows the rows of the newest search: they are read on another thread.
bool answered(AppointmentListWindow *list)
{
    // qWaitFor keeps processing events until reading is Nothing or its default timeout passes, and
    // then returns false; the callers wrap it in QVERIFY so a search that never finishes fails the
    // test.
    return QTest::qWaitFor(
        [list] { return list->model()->reading() == AppointmentListModel::Reading::Nothing; });
}

// The three ways a row can be chosen; each data row picks one, and the switch in the test has a
// case for each.
enum class Choose
{
    EnterInSearchLine,
    EnterInTable,
    DoubleClick
};

} // namespace

class TestFindList : public QObject
{
    Q_OBJECT

private slots:
    void withFindingOffTheListHasNoSearchLine()
    {
        RunningProgram program(3);
        QVERIFY(program.started());
        // Starts true so that the check below fails if the dialog callback never ran.
        bool searchLineShown = true;
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *line = d->findChild<QLineEdit *>(QStringLiteral("eFind"));
                searchLineShown = line && line->isVisible();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); }));
        QVERIFY(!searchLineShown);
        // A database whose users never search keeps its plain table.
        QVERIFY(!hasSearchIndex(program.window().connection().database()));
    }

    void typingFilters()
    {
        // GIVEN appointments of several resources on several dates, and finding on
        MessageRecorder recorder;
        RunningProgram program(4, findListOn);
        QVERIFY(program.started());
        QVERIFY(hasSearchIndex(program.window().connection().database()));
        const QDate monday = RunningProgram::today;
        // Added out of order on purpose: the expected order Olie (Monday 08), Møde (Monday 14),
        // Dækskifte (Tuesday 08), Øl til Carl (Wednesday 09) shows sorting by date and time, not
        // by insertion or resource.
        program.addAppointment(at(monday.addDays(2), 9), at(monday.addDays(2), 10), 3, "Øl til Carl");
        program.addAppointment(at(monday, 14), at(monday, 15), 0, "Møde");
        program.addAppointment(at(monday.addDays(1), 8), at(monday.addDays(1), 9), 2, "Dækskifte");
        program.addAppointment(at(monday, 8), at(monday, 9), 1, "Olie");

        QStringList all, typed, byResource, ranged, unranged;
        QString count;
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *list = qobject_cast<AppointmentListWindow *>(d);
                auto *line = list->findChild<QLineEdit *>(QStringLiteral("eFind"));
                // WHEN it opens, then the user types, searches a resource's name, and limits dates
                QVERIFY(answered(list));
                all = listedSubjects(list);
                // Typed in capitals against "Øl til Carl", so the match must ignore case,
                // including for Ø.
                QTest::keyClicks(line, QStringLiteral("ØL"));
                QVERIFY(answered(list));
                typed = listedSubjects(list);
                count = list->findChild<QLabel *>(QStringLiteral("lFindCount"))->text();
                // The line is emptied so the next term is searched on its own rather than together
                // with "ØL".
                line->clear();
                QTest::keyClicks(line, QStringLiteral("bo"));
                QVERIFY(answered(list));
                byResource = listedSubjects(list);
                line->clear();
                // The date is set before the box is ticked; only the ticked box applies it, which
                // drops both Monday rows. The second click unticks it, and the list is expected to
                // be whole again.
                list->findChild<QDateEdit *>(QStringLiteral("deFindFrom"))->setDate(monday.addDays(1));
                QTest::mouseClick(list->findChild<QCheckBox *>(QStringLiteral("cbFindFrom")), Qt::LeftButton);
                QVERIFY(answered(list));
                ranged = listedSubjects(list);
                QTest::mouseClick(list->findChild<QCheckBox *>(QStringLiteral("cbFindFrom")), Qt::LeftButton);
                QVERIFY(answered(list));
                unranged = listedSubjects(list);
                list->close();
            },
            [&] { program.click(QStringLiteral("Aftaler1")); }));

        // THEN every resource's appointments are listed by date and time, and narrowed as typed
        QCOMPARE(all, (QStringList { "Olie", "Møde", "Dækskifte", "Øl til Carl" }));
        QCOMPARE(typed, (QStringList { "Øl til Carl" }));
        // The count label uses the singular form for one row.
        QCOMPARE(count, QStringLiteral("1 aftale"));
        QCOMPARE(byResource, (QStringList { "Dækskifte" })); // resource 2 is "Bo"
        QCOMPARE(ranged, (QStringList { "Dækskifte", "Øl til Carl" }));
        QCOMPARE(unranged, all);
        QVERIFY(recorder.shown.isEmpty());
    }

    void choosingShowsTheAppointmentInTheGrid_data()
    {
        QTest::addColumn<QStringList>("setup"); // menu items and buttons clicked first
        // mek is the resource both appointments belong to; minMek and maxMek are the first and
        // last resource the window must show once the row is chosen.
        QTest::addColumn<int>("mek");
        QTest::addColumn<Choose>("choose");
        QTest::addColumn<int>("minMek");
        QTest::addColumn<int>("maxMek");
        QTest::newRow("days per resource, pages forward")
            << QStringList { "VisMode2", "VisRes2" } << 5 << Choose::EnterInSearchLine << 4 << 5;
        // Two clicks on "bMekFrem" leave the view on a later page first, so reaching resource 1
        // means paging back to 0-1.
        QTest::newRow("days per resource, pages back")
            << QStringList { "VisMode2", "VisRes2", "bMekFrem", "bMekFrem" } << 1 << Choose::EnterInTable << 0
            << 1;
        QTest::newRow("resources per day, next page")
            << QStringList { "VisMode3", "VisRes3" } << 4 << Choose::DoubleClick << 3 << 5;
        QTest::newRow("resource shown already")
            << QStringList { "VisMode2", "VisRes3" } << 2 << Choose::EnterInSearchLine << 0 << 2;
        // With no resource columns, the view shows only the appointment's own resource, so first
        // and last are both 3.
        QTest::newRow("no resource columns: picks the resource")
            << QStringList { "VisMode1" } << 3 << Choose::DoubleClick << 3 << 3;
    }
    void choosingShowsTheAppointmentInTheGrid()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, mek);
        QFETCH(Choose, choose);
        QFETCH(int, minMek);
        QFETCH(int, maxMek);

        // GIVEN seven resources and two appointments months away; the search lists both, the
        // later one second
        MessageRecorder recorder;
        RunningProgram program(7, findListOn);
        QVERIFY(program.started());
        // A fixed date, not counted from today, so the grid must change its shown day to reach it.
        const QDate date(2024, 3, 20);
        program.addAppointment(at(date, 9), at(date, 10), mek, "Dæk til Målfinder");
        // Only the later appointment's key is kept: it is the second listed row, the one chosen,
        // so the selection check proves the chosen row is shown rather than the first.
        const QString key = program.addAppointment(at(date, 11), at(date, 12), mek, "Målfinder");
        for (const QString &name : setup)
            program.click(name);

        // WHEN it is searched for and chosen
        QVERIFY(answerDialog(
            QStringLiteral("frmAftaler"),
            [&](QDialog *d) {
                auto *list = qobject_cast<AppointmentListWindow *>(d);
                auto *line = list->findChild<QLineEdit *>(QStringLiteral("eFind"));
                auto *table = list->findChild<QTableView *>(QStringLiteral("wwDBGrid1"));
                // Capitals again, including Å, against "Målfinder" and "Dæk til Målfinder".
                QTest::keyClicks(line, QStringLiteral("MÅLFINDER"));
                QVERIFY(answered(list));
                const QModelIndex second = list->model()->index(1, AppointmentListModel::SubjectColumn);
                switch (choose) {
                case Choose::EnterInSearchLine:
                    // The arrow keys move the highlight while the search line keeps the focus.
                    table->setCurrentIndex(second);
                    // Return goes to the search line, not the table, yet the highlighted table row
                    // is what gets chosen.
                    QTest::keyClick(line, Qt::Key_Return);
                    break;
                case Choose::EnterInTable:
                    table->setFocus();
                    table->setCurrentIndex(second);
                    QTest::keyClick(table, Qt::Key_Return);
                    break;
                case Choose::DoubleClick:
                    table->scrollTo(second);
                    // A double click begins with a click, which the view needs to take the row.
                    QTest::mouseClick(
                        table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
                    QTest::mouseDClick(
                        table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
                    break;
                }
            },
            [&] { program.click(QStringLiteral("Aftaler1")); }));

        // THEN the list closed, and the grid shows its date and resource with it selected
        QCOMPARE(program.grid().model().view().day, date);
        // The expected first and last resources differ per data row; for resource 5 after
        // "VisRes2" the page runs from 4 to 5.
        QCOMPARE(program.window().view().firstResource, minMek);
        QCOMPARE(program.window().view().lastResource, maxMek);
        const std::optional<AppointmentItem> selected = program.grid().model().selectedItem();
        QVERIFY(selected);
        QCOMPARE(selected->key, key);
        QVERIFY(recorder.shown.isEmpty());
    }
};

QTEST_MAIN(TestFindList)
#include "tst_findlist.moc"
