#include "schedule/gridaccessible.h"
#include "schedule/plannergrid.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QScrollBar>
#include <QTest>

namespace {

// Monday 14 December 2026.
const QDate monday(2026, 12, 14);

// Every accessibility event the grid sends, as (type, child) while a test listens.
struct Event
{
    QAccessible::Event type;
    int child;
};
QList<Event> recorded;

void record(QAccessibleEvent *event)
{
    recorded.append({ event->type(), event->child() });
}

bool sent(QAccessible::Event type, int child = -2)
{
    for (const Event &e : std::as_const(recorded)) {
        if (e.type == type && (child == -2 || e.child == child))
            return true;
    }
    return false;
}

AppointmentItem appointment(
    const QString &key, int mek, int dayOffset, QTime start, QTime end, const QString &caption)
{
    AppointmentItem a;
    a.key = key;
    a.resource = mek;
    a.start = QDateTime(monday.addDays(dayOffset), start);
    a.end = QDateTime(monday.addDays(dayOffset), end);
    a.heading = caption;
    a.noteLines = QStringList { QStringLiteral("Ring først"), QStringLiteral("Bremser") };
    return a;
}

QRect onScreen(const PlannerGrid &grid, const QRect &viewportRect)
{
    return QRect(grid.viewport()->mapToGlobal(viewportRect.topLeft()), viewportRect.size());
}

} // namespace

class TestGridAccessible : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlannerGrid> grid;

    QAccessibleTableInterface *table() const
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        return iface ? iface->tableInterface() : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Without a platform bridge Qt passes no event to an update handler; the grid's own
        // observer sees them all.
        AccessibleGrid::setEventObserver(&record);
    }

    void init()
    {
        // GIVEN two days of two resources ("Flere dage pr. Ressource."), rows of 30 minutes
        // from 08:00 up to the row at 12:00, resource 0 "Anne Holm" and resource 1 "Bo Berg"
        grid = std::make_unique<PlannerGrid>();
        grid->setRegionalSettings(
            RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)));
        grid->resize(700, 260);
        ResourceMap map;
        map.append(0, 0, QStringLiteral("Anne Holm"));
        map.append(1, 1, QStringLiteral("Bo Berg"));
        grid->setView({ ViewMode::daysPerResource, 2, 2, monday }, map);
        TimeLayout rows;
        rows.displayUnit = 30;
        rows.displayStart = 16;
        rows.displayEnd = 24;
        grid->setTimeLayout(rows);
        grid->setDisplayScale(20);
        grid->setItems({ appointment(
            QStringLiteral("{A}"), 1, 0, QTime(10, 0), QTime(11, 0), QStringLiteral("Eftersyn")) });
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        recorded.clear();
    }
    void cleanup() { grid.reset(); }

    void gridIsATableOfItsRowsAndColumns()
    {

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Table);
        QVERIFY(table());
        QCOMPARE(table()->columnCount(), 4);
        QCOMPARE(table()->rowCount(), 9);
        QCOMPARE(table()->columnDescription(2), QStringLiteral("14/12/2026"));
        QCOMPARE(table()->rowDescription(4), QStringLiteral("10:00"));
    }

    void cellSpeaksDateTimeAndResourceWhereItIsPainted_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first cell") << 0 << 0
                                    << QStringLiteral("Monday, 14 December 2026, 08:00–08:30, Anne Holm");
        QTest::newRow("second resource, second day")
            << 4 << 3 << QStringLiteral("Tuesday, 15 December 2026, 10:00–10:30, Bo Berg");
        QTest::newRow("last row, the slot that starts at the end time")
            << 8 << 1 << QStringLiteral("Tuesday, 15 December 2026, 12:00–12:30, Anne Holm");
    }
    void cellSpeaksDateTimeAndResourceWhereItIsPainted()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        QAccessibleInterface *cell = table()->cellAt(row, column);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QCOMPARE(cell->rect(), onScreen(*grid, grid->cellRect(column, row)));
        QAccessibleTableCellInterface *asCell = cell->tableCellInterface();
        QVERIFY(asCell);
        QCOMPARE(asCell->rowIndex(), row);
        QCOMPARE(asCell->columnIndex(), column);
        QCOMPARE(asCell->columnHeaderCells().value(0)->text(QAccessible::Name),
            grid->model().columnHeading(column));
        QCOMPARE(asCell->rowHeaderCells().value(0)->role(), QAccessible::RowHeader);
        // AND the table finds the cell again by its place and by a point on it
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        QCOMPARE(iface->child(iface->indexOfChild(cell)), cell);
        const QPoint centre = onScreen(*grid, grid->cellRect(column, row)).center();
        if (row != 4 || column != 2)
            QCOMPARE(iface->childAt(centre.x(), centre.y()), cell);
    }

    void cellRectFollowsScrolling()
    {
        grid->resize(700, 160);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QAccessibleInterface *cell = table()->cellAt(8, 0);
        QCOMPARE(cell->rect(), onScreen(*grid, grid->cellRect(0, 8)));
        QVERIFY(!cell->state().offscreen);
        QVERIFY(table()->cellAt(0, 0)->state().offscreen);
    }

    void blockIsAChildNamedLikeItsToolTip()
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        QAccessibleInterface *block = iface->child(iface->childCount() - 1);
        QVERIFY(block);
        // Named with what its tooltip says: heading, date, times and resource
        QCOMPARE(block->text(QAccessible::Name),
            QStringLiteral("Eftersyn, Monday, 14 December 2026, 10:00–11:00, Bo Berg"));
        QCOMPARE(block->text(QAccessible::Description), QStringLiteral("Ring først\nBremser"));
        QCOMPARE(block->rect(), onScreen(*grid, grid->itemRect(QStringLiteral("{A}"))));
        QCOMPARE(iface->indexOfChild(block), iface->childCount() - 1);
        const QPoint centre = block->rect().center();
        QCOMPARE(iface->childAt(centre.x(), centre.y()), block);
        QVERIFY(!block->state().selected);
    }

    void aCancelledBlockUnderALiveOneIsFoundWhereItIsPainted()
    {
        // GIVEN Bo's 10:00-10:30 cancelled, under his 10:00-11:00
        AppointmentItem cancelled
            = appointment(QStringLiteral("{C}"), 1, 0, QTime(10, 0), QTime(10, 30), QStringLiteral("Afbud"));
        cancelled.details = BookingDetails { {}, {}, BookingStatus::Cancelled };
        grid->setItems({ grid->model().items().front(), cancelled });
        // THEN the child at its painted place is the cancelled block, named as any block
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        const QRect painted = onScreen(*grid, grid->itemRect(QStringLiteral("{C}")));
        QAccessibleInterface *block = iface->childAt(painted.center().x(), painted.center().y());
        QVERIFY(block);
        QCOMPARE(block->text(QAccessible::Name),
            QStringLiteral("Afbud, Monday, 14 December 2026, 10:00–10:30, Bo Berg"));
        QCOMPARE(block->rect(), painted);
    }

    void selectionIsInStepAndAnnounced()
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        grid->setFocus();
        // WHEN cells 10:00-11:00 of the third column are selected
        grid->selectCells(2, 4, 6);
        // THEN those cells and no others are selected, the cursor cell (the last one reached)
        // has the focus
        QCOMPARE(table()->selectedCellCount(), 2);
        QVERIFY(table()->cellAt(4, 2)->state().selected);
        QVERIFY(table()->cellAt(5, 2)->state().selected);
        QVERIFY(!table()->cellAt(6, 2)->state().selected);
        QCOMPARE(iface->focusChild(), table()->cellAt(5, 2));
        // AND the change was told with the selected cell
        const int cellIndex = iface->indexOfChild(table()->cellAt(5, 2));
        QVERIFY(sent(QAccessible::Selection, cellIndex));
        QVERIFY(sent(QAccessible::Focus, cellIndex));

        // WHEN the block is selected THEN it is selected, focused and announced
        recorded.clear();
        QVERIFY(grid->selectItem(QStringLiteral("{A}")));
        QAccessibleInterface *block = iface->child(iface->childCount() - 1);
        QVERIFY(block->state().selected);
        QVERIFY(block->state().focused);
        QVERIFY(sent(QAccessible::Selection, iface->indexOfChild(block)));
    }

    void reReadResetsTheTable()
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid.get());
        const int before = iface->childCount();
        QAccessibleInterface *oldBlock = iface->child(before - 1);
        QVERIFY(oldBlock->isValid());
        // WHEN the grid reads no blocks and then a view of one day
        grid->clearItems();
        QVERIFY(sent(QAccessible::TableModelChanged));
        QCOMPARE(iface->childCount(), before - 1);
        recorded.clear();
        grid->setView({ ViewMode::daysPerResource, 1, 2, monday }, grid->model().resourceMap());
        // THEN the table was told and has the new columns
        QVERIFY(sent(QAccessible::TableModelChanged));
        QCOMPARE(table()->columnCount(), 2);
        QCOMPARE(table()->cellAt(0, 1)->text(QAccessible::Name),
            QStringLiteral("Monday, 14 December 2026, 08:00–08:30, Bo Berg"));
        QVERIFY(!table()->cellAt(0, 2));
    }
};

QTEST_MAIN(TestGridAccessible)
#include "tst_gridaccessible.moc"
