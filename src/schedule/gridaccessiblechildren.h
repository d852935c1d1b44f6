#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class AccessibleGrid;
class PlannerGrid;

// What the children of the grid's table share: no object and no children of their own, the
// table as their parent, and texts that cannot be set.
class AccessibleGridChild : public QAccessibleInterface
{
public:
    explicit AccessibleGridChild(PlannerGrid *grid);

    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }

protected:
    // A cell's or block's state before its selection: invalid once it is gone, else
    // selectable and focusable.
    QAccessible::State selectableState() const;

    QPointer<PlannerGrid> m_grid;
};

// A column heading (a date, or a date and resource) or a row time of the grid.
class AccessibleGridHeader : public AccessibleGridChild
{
public:
    AccessibleGridHeader(PlannerGrid *grid, bool column, int index);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    bool m_column;
    int m_index;
};

// One cell of the body: a time slot of a column.
class AccessibleGridCell : public AccessibleGridChild, public QAccessibleTableCellInterface
{
public:
    AccessibleGridCell(PlannerGrid *grid, int row, int column);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    int m_row;
    int m_column;
};

// An appointment block, known by the index of its placement in the current read.
class AccessibleGridBlock : public AccessibleGridChild
{
public:
    AccessibleGridBlock(PlannerGrid *grid, int block);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    int m_block;
};
