#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class PlannerGrid;

// The schedule grid as assistive technology reads it: a table of cells (date, time and, in the
// resource modes, resource), with the column headings and the row times as header cells and
// the appointment blocks as further children. Everything is answered from the grid's own
// geometry and selection, so what is spoken is what is painted.
//
// Children, in order: one column header per column, one row header per row, the cells row by
// row, then the blocks in the order they are painted.
class AccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleGrid(PlannerGrid *grid);
    ~AccessibleGrid() override;

    static QAccessibleInterface *factory(const QString &className, QObject *object);
    // Called by the grid after a new layout or read, and after its selection changed.
    static void announceReset(PlannerGrid *grid);
    static void announceSelection(PlannerGrid *grid);
    // Qt hands events to its update handler only while a platform bridge is active, which an
    // offscreen test never has; an observer set here sees every event the grids send.
    using EventObserver = void (*)(QAccessibleEvent *event);
    static void setEventObserver(EventObserver observer);

    PlannerGrid *grid() const;

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The grid's selection is a rectangle of cells chosen with the mouse or keys; whole rows
    // or columns are not selected through here.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // Child numbers, -1 when out of range.
    int columnHeaderIndex(int column) const;
    int rowHeaderIndex(int row) const;
    int cellIndex(int row, int column) const;
    int blockIndex(int block) const;

private:
    enum class Kind
    {
        ColumnHeader,
        RowHeader,
        Cell,
        Block
    };
    QAccessibleInterface *childOf(Kind kind, int a, int b) const;
    void forgetChildren();

    // Child interfaces made so far, by kind and position; they are registered with QAccessible
    // and removed when the grid lays out or reads anew.
    mutable QHash<quint64, QAccessible::Id> m_children;
};
