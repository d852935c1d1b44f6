/*
 * Checks how interpretMouse and interpretKey turn a single Qt input event into a GridAction. They
 * do this from the hit area, whether a block lies under the pointer, and the grid's current input
 * state, before the grid changes anything. Each data row pairs one event and state with the action
 * expected, and the mouse test also checks that the point, column and row from the hit are passed
 * through unchanged.
 */
#include "schedule/gridinput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

// These declarations let the custom types be stored as QTest data columns, which go through
// QVariant.
Q_DECLARE_METATYPE(GridAction)
Q_DECLARE_METATYPE(GridInputState)
Q_DECLARE_METATYPE(GridGeometry::Hit::Area)
Q_DECLARE_METATYPE(QEvent::Type)

namespace {

// The flags are, in order: cells are being selected, a block is being dragged, blocks may be
// edited, and a block is selected.
GridInputState state(bool selectingCells, bool draggingBlock, bool blocksEditable, bool blockSelected)
{
    return { selectingCells, draggingBlock, blocksEditable, blockSelected };
}

} // namespace

// What each mouse and key input of the grid means, before anything happens.
class TestGridInput : public QObject
{
    Q_OBJECT

private slots:
    void mouse_data()
    {
        QTest::addColumn<QEvent::Type>("type");
        // Release rows pass the button let go here while `held` is already none, as Qt reports it
        // after a release.
        QTest::addColumn<int>("button"); // the button pressed or released; 0 for a move
        QTest::addColumn<int>("held"); // the buttons held
        QTest::addColumn<GridGeometry::Hit::Area>("area");
        QTest::addColumn<bool>("onBlock");
        QTest::addColumn<GridInputState>("now");
        QTest::addColumn<GridAction>("action");
        const auto press = QEvent::MouseButtonPress, twice = QEvent::MouseButtonDblClick,
                   move = QEvent::MouseMove, release = QEvent::MouseButtonRelease;
        const int left = Qt::LeftButton, right = Qt::RightButton, none = Qt::NoButton;
        const GridInputState idle = state(false, false, false, false);
        using H = GridGeometry::Hit;
        QTest::newRow("left on the next button")
            << press << left << left << H::Next << false << idle << GridAction::NextDay;
        QTest::newRow("left on the previous button")
            << press << left << left << H::Previous << false << idle << GridAction::PreviousDay;
        QTest::newRow("left on a block")
            << press << left << left << H::Cell << true << idle << GridAction::SelectItem;
        QTest::newRow("left on a cell")
            << press << left << left << H::Cell << false << idle << GridAction::SelectCell;
        QTest::newRow("left in the time column")
            << press << left << left << H::TimeColumn << false << idle << GridAction::SelectCell;
        QTest::newRow("left on a heading")
            << press << left << left << H::Heading << false << idle << GridAction::None;
        QTest::newRow("right on a block")
            << press << right << right << H::Cell << true << idle << GridAction::ContextItem;
        QTest::newRow("right on a cell")
            << press << right << right << H::Cell << false << idle << GridAction::ContextCell;
        QTest::newRow("double on a block")
            << twice << left << left << H::Cell << true << idle << GridAction::OpenItem;
        QTest::newRow("double on a cell")
            << twice << left << left << H::Cell << false << idle << GridAction::OpenCell;
        // A double click outside a cell is handled as a plain press, so it selects a cell here and
        // pages the day on the next button.
        QTest::newRow("double in the time column: a press")
            << twice << left << left << H::TimeColumn << false << idle << GridAction::SelectCell;
        QTest::newRow("double on the next button: a press")
            << twice << left << left << H::Next << false << idle << GridAction::NextDay;
        // Moving extends the cell selection only while a cell selection is in progress and the
        // left button is held.
        QTest::newRow("moved over cells, held") << move << none << left << H::Cell << false
                                                << state(true, false, false, false) << GridAction::ExtendCell;
        QTest::newRow("moved with a block, held") << move << none << left << H::Cell << false
                                                  << state(false, true, true, true) << GridAction::DragBlock;
        // Hovering reports a block only when blocks are editable and no button is held. The
        // read-only row below gets None on the same block.
        QTest::newRow("moved, nothing held, editable")
            << move << none << none << H::Cell << true << state(false, false, true, false)
            << GridAction::HoverBlock;
        QTest::newRow("moved, nothing held, read-only")
            << move << none << none << H::Cell << true << idle << GridAction::None;
        // The release action comes from the state, not from the hit: a block drag ends in a drop,
        // and a cell selection ends the drag.
        QTest::newRow("let go of a block") << release << left << none << H::Cell << false
                                           << state(false, true, true, true) << GridAction::DropBlock;
        QTest::newRow("let go of cells") << release << left << none << H::Cell << false
                                         << state(true, false, false, false) << GridAction::EndDrag;
        QTest::newRow("let go of the right button")
            << release << right << none << H::Cell << false << idle << GridAction::None;
    }
    void mouse()
    {
        QFETCH(QEvent::Type, type);
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(GridGeometry::Hit::Area, area);
        QFETCH(bool, onBlock);
        QFETCH(GridInputState, now);
        const QPointF point(120, 90);
        // The same point is used as both the local and the global position, and no keyboard
        // modifiers are set.
        const QMouseEvent event(type, point, point, Qt::MouseButton(button), Qt::MouseButtons(held), {});
        GridGeometry::Hit hit;
        hit.area = area;
        // Only a cell hit gets a column index (2). Other areas carry -1, as a real hit test gives
        // them.
        hit.position = area == GridGeometry::Hit::Cell ? 2 : -1;
        hit.row = 3;
        // A block under the pointer is given as index 5, and no block as -1.
        const GridInput input = interpretMouse(event, hit, onBlock ? 5 : -1, now);
        QTEST(input.action, "action");
        QCOMPARE(input.point, point);
        QCOMPARE(input.position, hit.position);
        QCOMPARE(input.row, 3);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<GridInputState>("now");
        QTest::addColumn<GridAction>("action");
        const GridInputState idle = state(false, false, false, false);
        const GridInputState editableSelected = state(false, false, true, true);
        QTest::newRow("down") << int(Qt::Key_Down) << false << idle << GridAction::MoveSelection;
        QTest::newRow("shift+left") << int(Qt::Key_Left) << true << idle << GridAction::ExtendSelection;
        // Escape cancels only a block drag that is in progress. Otherwise it does nothing.
        QTest::newRow("escape during a block drag")
            << int(Qt::Key_Escape) << false << state(false, true, true, true) << GridAction::CancelBlockDrag;
        QTest::newRow("escape without one") << int(Qt::Key_Escape) << false << idle << GridAction::None;
        // Delete removes a block only when blocks are editable, a block is selected and no drag is
        // in progress. The three rows that follow each break one of these conditions.
        QTest::newRow("delete, editable, a block selected")
            << int(Qt::Key_Delete) << false << editableSelected << GridAction::DeleteItem;
        QTest::newRow("delete, read-only")
            << int(Qt::Key_Delete) << false << state(false, false, false, true) << GridAction::None;
        QTest::newRow("delete, no block selected")
            << int(Qt::Key_Delete) << false << state(false, false, true, false) << GridAction::None;
        QTest::newRow("delete during a block drag")
            << int(Qt::Key_Delete) << false << state(false, true, true, true) << GridAction::None;
        // Insert has no action, even with an editable block selected.
        QTest::newRow("insert") << int(Qt::Key_Insert) << false << editableSelected << GridAction::None;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(GridInputState, now);
        // Shift is the only modifier tested, and it turns an arrow key's move into an extension of
        // the selection.
        const QKeyEvent event(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QTEST(interpretKey(event, now).action, "action");
    }
};

QTEST_MAIN(TestGridInput)
#include "tst_gridinput.moc"
