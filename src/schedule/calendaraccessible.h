#pragma once

#include <QAccessibleWidget>
#include <QHash>

class MonthCalendar;
class QTableView;

// The day table of a month calendar as assistive technology reads it: a table named by the
// month and year shown, six week rows under column headers that are the weekday names as the
// calendar shows them, and cells that are the days, blank where the calendar paints no day.
//
// The children are numbered as Qt numbers those of any table view (a corner, a header row,
// then per model row a row header and its cells), so that the focus and selection events the
// view sends itself point at the right child. The parts a sighted user does not see (the
// hidden headers and the corner) are blank and invisible; the model's first row, painted as
// the weekday headings, gives the column headers.
class AccessibleCalendar : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleCalendar(QTableView *days);
    ~AccessibleCalendar() override;

    // Answers for a MonthCalendar, a group named by the month it shows, and for its day table.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QTableView *days() const;
    MonthCalendar *calendar() const;

    // QAccessibleInterface
    QAccessible::Role role() const override { return QAccessible::Table; }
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
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 7; }
    int rowCount() const override { return 6; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A day is picked by clicking it or with the keys, not through here.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The children stand for places in the table and read the calendar when asked.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

    // Child numbers of the weekday header of a column and of a cell, -1 when out of range.
    int headerIndex(int column) const;
    int cellIndex(int row, int column) const;

private:
    // Model rows and columns before the weeks and weekdays: the weekday row, week numbers.
    int headingRows() const;
    int weekNumberColumns() const;
    int modelColumns() const;
    int indexOfModelCell(int modelRow, int modelColumn) const;

    mutable QHash<int, QAccessible::Id> m_children;
};
