#include "appointments/appointmentdialog.h"
#include "runningprogram.h"
#include "schedule/monthcalendar.h"
#include "schedule/plannergrid.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

QStringList childNames(QAccessibleInterface *iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

// The names of the seven weekdays from Monday, as the calendars head their columns.
QStringList weekdayHeadings(const QLocale &locale)
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names.append(locale.dayName(day, QLocale::ShortFormat));
    return names;
}

} // namespace

// What a screen reader reads of the main window, through the interfaces Qt's bridge to the
// platform's assistive technology reads, against what the window shows.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void pickersListTheResourcesByName()
    {
        RunningProgram program(3);
        QVERIFY(program.started());
        auto *mainPicker = program.control<QGroupBox>(QStringLiteral("ResGroup"))
                               ->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"));
        auto *dialogPicker = program.control<AppointmentDialog>(QStringLiteral("frmAftaleTekst"))
                                 ->findChild<QComboBox *>(QStringLiteral("DbMekLookUp"));
        for (QComboBox *picker : { mainPicker, dialogPicker }) {
            QVERIFY(picker);
            // WHEN the drop-down's list is read
            QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(picker);
            QVERIFY(combo);
            QAccessibleInterface *list = combo->child(0);
            QVERIFY(list);
            QCOMPARE(list->role(), QAccessible::List);
            // THEN it holds one item per resource, named as the list shows it
            QCOMPARE(childNames(list), QStringList({ "System", "Anne", "Bo" }));
            QStringList shown;
            for (int row = 0; row < picker->count(); ++row)
                shown.append(picker->itemText(row));
            QCOMPARE(childNames(list), shown);
        }
    }

    void calendarsAreNamedTablesOfTheDaysShown_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("firstWeek"); // the row and column of the month's 1st
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("selectedDay"); // 0: no day marked
        // Today is Monday 15 January 2024. A month starting on a Monday has a blank first row.
        QTest::newRow("Calender1, today marked") << "Calender1"
                                                 << "januar 2024" << 1 << 0 << 15;
        QTest::newRow("Calender2, from a Thursday") << "Calender2"
                                                    << "februar 2024" << 0 << 3 << 0;
        QTest::newRow("Calender3, from a Friday") << "Calender3"
                                                  << "marts 2024" << 0 << 4 << 0;
    }
    void calendarsAreNamedTablesOfTheDaysShown()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, name);
        QFETCH(int, firstWeek);
        QFETCH(int, firstWeekday);
        QFETCH(int, selectedDay);
        RunningProgram program(1);
        QVERIFY(program.started());
        auto *shown = program.control<MonthCalendar>(calendar);
        QVERIFY(shown);
        QTableView *days = shown->findChild<QTableView *>();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(days);
        QVERIFY(iface);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);

        // THEN a group named by its month holds a table so named, of six weeks under the weekday
        // names
        QAccessibleInterface *whole = QAccessible::queryAccessibleInterface(shown);
        QCOMPARE(whole->role(), QAccessible::Grouping);
        QCOMPARE(whole->text(QAccessible::Name), name);
        QCOMPARE(iface->role(), QAccessible::Table);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->columnCount(), 7);
        const QStringList weekdays = weekdayHeadings(shown->locale());
        for (int column = 0; column < 7; ++column)
            QCOMPARE(table->columnDescription(column), weekdays.at(column));

        // AND its cells are the days where they are painted, blank where no day is painted
        const QDate first(shown->yearShown(), shown->monthShown(), 1);
        int marked = 0;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                QAccessibleInterface *cell = table->cellAt(row, column);
                QVERIFY(cell);
                QCOMPARE(cell->role(), QAccessible::Cell);
                const QDate day = first.addDays((row - firstWeek) * 7 + column - firstWeekday);
                const bool inMonth = day.month() == first.month();
                QCOMPARE(cell->text(QAccessible::Name), inMonth ? QString::number(day.day()) : QString());
                QAccessibleTableCellInterface *asCell = cell->tableCellInterface();
                QVERIFY(asCell);
                QCOMPARE(asCell->columnHeaderCells().value(0)->text(QAccessible::Name), weekdays.at(column));
                QCOMPARE(asCell->columnHeaderCells().value(0)->role(), QAccessible::ColumnHeader);
                QCOMPARE(iface->child(iface->indexOfChild(cell)), cell);
                const QPoint centre = cell->rect().center();
                QCOMPARE(iface->childAt(centre.x(), centre.y()), cell);
                if (cell->state().selected) {
                    QCOMPARE(day.day(), selectedDay);
                    ++marked;
                }
            }
        }
        QCOMPARE(marked, selectedDay > 0 ? 1 : 0);
        QCOMPARE(table->selectedCellCount(), marked);

        // AND the headings and days a sighted user sees are the only parts not hidden
        QStringList visible;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *part = iface->child(i);
            if (!part->state().invisible && !part->text(QAccessible::Name).isEmpty())
                visible.append(part->text(QAccessible::Name));
        }
        QCOMPARE(visible.mid(0, 7), weekdays);
        QCOMPARE(visible.size(), 7 + first.daysInMonth());
    }

    void browsingRenamesTheFirstCalendar()
    {
        RunningProgram program(1);
        QVERIFY(program.started());
        auto *calendar = program.control<MonthCalendar>(QStringLiteral("Calender1"));
        QAccessibleInterface *iface
            = QAccessible::queryAccessibleInterface(calendar->findChild<QTableView *>());
        QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("monthForward")), Qt::LeftButton);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("februar 2024"));
        QCOMPARE(QAccessible::queryAccessibleInterface(calendar)->text(QAccessible::Name),
            QStringLiteral("februar 2024"));
    }

    void blockIsNamedWithItsDateAndResource()
    {
        // GIVEN System's booking on today's one day column, in the view without resource columns
        RunningProgram program(2);
        QVERIFY(program.started());
        program.addAppointment(QDateTime(RunningProgram::today, QTime(8, 0)),
            QDateTime(RunningProgram::today, QTime(9, 0)), 0, QStringLiteral("Morgenmøde"));
        program.click(QStringLiteral("N1Dag1"));
        PlannerGrid &grid = program.grid();
        QCOMPARE(grid.model().blocks().size(), std::size_t(1));

        // WHEN its block is read
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&grid);
        QAccessibleInterface *block = iface->child(iface->childCount() - 1);
        QCOMPARE(block->role(), QAccessible::ListItem);

        // THEN it is named as its tooltip shows it: heading, date, times and resource
        QCOMPARE(block->text(QAccessible::Name),
            QStringLiteral("Morgenmøde, mandag 15. januar 2024, 08:00–09:00, System"));
        const QPoint centre = grid.viewport()->mapFromGlobal(block->rect().center());
        QCOMPARE(grid.model().toolTipAt(centre, grid.geometry()).count(QStringLiteral("System")), 1);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
