/*
 * Gives a month calendar and its day table the accessible interfaces that assistive technology
 * reads: a group named by the shown month, and a table of week rows and weekday columns. The
 * factory picks the interface from the object it is asked about, and it turns a page change into a
 * name-changed event. The table makes a CalendarPart the first time a child number is asked for,
 * registers it with QAccessible, keeps its id and deletes it in its own destructor. A part stores
 * only the table and its model row and column. It reads its day, text, place and state from the
 * model and the calendar each time, so a page change needs no rebuilding.
 */
#include "calendaraccessible.h"

#include "monthcalendar.h"

#include <QPointer>
#include <QTableView>
#include <QWindow>

namespace {

// The month and year a calendar shows, as a sentence names them: "januar 2024".
QString monthShownName(const MonthCalendar &calendar)
{
    return calendar.locale().standaloneMonthName(calendar.monthShown()) + u' '
        + QString::number(calendar.yearShown());
}

// The calendar as a whole: a group named by its month, holding its title row and day table.
class AccessibleCalendarGroup : public QAccessibleWidget
{
public:
    explicit AccessibleCalendarGroup(MonthCalendar *calendar)
        : QAccessibleWidget(calendar, QAccessible::Grouping)
    { }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A name the widget already gives wins, and only an empty one falls back to the shown
        // month.
        if (t == QAccessible::Name && text.isEmpty())
            text = monthShownName(*static_cast<MonthCalendar *>(widget()));
        return text;
    }
};

// The day a cell of the shown page stands for, by the number the model gives it: the first
// week row can only hold days 1..7 of the shown month, the last two only days from 22 on.
// Invalid for a day of the month before or after, which the calendar leaves blank.
QDate shownDay(const MonthCalendar &calendar, const QModelIndex &cell, int week)
{
    bool isDay = false;
    const int day = cell.data().toInt(&isDay);
    // E.g. a 30 in week row 0 is a day of the month before, and a 3 in week row 4 or 5 is one of
    // the month after; both give an invalid date.
    if (!isDay || (week == 0 && day > 7) || (week >= 4 && day < 15))
        return {};
    return QDate(calendar.yearShown(), calendar.monthShown(), day);
}

// One child of the day table, known by its place in the model; row or column -1 is Qt's
// hidden header row or column.
class CalendarPart : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    enum class Kind
    {
        Hidden, // the corner, the hidden headers, week numbers the calendar does not show
        WeekdayHeader,
        Day
    };

    CalendarPart(QTableView *days, Kind kind, int modelRow, int modelColumn, int week, int weekday)
        : m_days(days)
        , m_kind(kind)
        , m_modelRow(modelRow)
        , m_modelColumn(modelColumn)
        , m_week(week)
        , m_weekday(weekday)
    { }

    bool isValid() const override { return m_days && m_days->model(); }
    // A part stands for a model cell, not for a QObject, so it has none.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_days ? m_days->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // The parent is the table's own interface; columnHeaderCells and table() rely on it being
        // that table.
        return m_days ? QAccessible::queryAccessibleInterface(m_days.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is given; hidden parts and the blank days of other months give an empty
        // one.
        if (t != QAccessible::Name || !isValid())
            return {};
        switch (m_kind) {
        case Kind::WeekdayHeader:
            return modelIndex().data().toString();
        case Kind::Day: {
            const QDate day = date();
            return day.isValid() ? QString::number(day.day()) : QString();
        }
        case Kind::Hidden:
            break;
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid() || m_kind == Kind::Hidden)
            return {};
        const QRect r = m_days->visualRect(modelIndex());
        // visualRect is in viewport coordinates, while assistive technology expects screen
        // coordinates.
        return QRect(m_days->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case Kind::WeekdayHeader:
            return QAccessible::ColumnHeader;
        case Kind::Day:
            return QAccessible::Cell;
        case Kind::Hidden:
            break;
        }
        return QAccessible::Pane;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // With the table or its model gone no model index can be made, so nothing else is read.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (m_kind == Kind::Hidden) {
            s.invisible = true;
            return s;
        }
        // Blank cells of other months can't be picked, so they are neither selectable nor
        // focusable.
        if (m_kind == Kind::Day && date().isValid()) {
            s.selectable = true;
            s.focusable = true;
            s.selected = isSelected();
            // A cell is focused only while the table has focus and its current index is this cell,
            // the same test focusChild uses.
            s.focused = m_days->hasFocus() && m_days->currentIndex() == modelIndex();
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Only day cells are table cells; headers and hidden parts give no table cell interface.
        return t == QAccessible::TableCellInterface && m_kind == Kind::Day
            ? static_cast<QAccessibleTableCellInterface *>(this)
            : nullptr;
    }

    // QAccessibleTableCellInterface, for days only
    bool isSelected() const override
    {
        const MonthCalendar *calendar = owner();
        const QDate day = date();
        // True only while the calendar shows its selection and this cell's date equals the
        // selected date.
        return calendar && day.isValid() && calendar->selectionShown() && day == calendar->selectedDate();
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // Parts are made only by AccessibleCalendar::child for its own table, so the table's
        // interface is taken to be that AccessibleCalendar.
        auto *table = static_cast<AccessibleCalendar *>(parent());
        if (!table)
            return {};
        // headerIndex gives -1 when the model has no heading row, and child(-1) is then null.
        return { table->child(table->headerIndex(m_weekday)) };
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_weekday; }
    int rowIndex() const override { return m_week; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    MonthCalendar *owner() const
    {
        // The day table must be a direct child of the calendar; under any other parent there is no
        // calendar and so no dates.
        return m_days ? qobject_cast<MonthCalendar *>(m_days->parent()) : nullptr;
    }
    // The index is built anew from the stored row and column on each call rather than kept.
    QModelIndex modelIndex() const { return m_days->model()->index(m_modelRow, m_modelColumn); }
    QDate date() const
    {
        const MonthCalendar *calendar = owner();
        return calendar ? shownDay(*calendar, modelIndex(), m_week) : QDate();
    }

    // QPointer: a part can outlive its table, and it then reports itself invalid instead of
    // reading a deleted view.
    QPointer<QTableView> m_days;
    Kind m_kind;
    int m_modelRow;
    int m_modelColumn;
    int m_week;
    int m_weekday;
};

} // namespace

AccessibleCalendar::AccessibleCalendar(QTableView *days)
    : QAccessibleWidget(days, QAccessible::Table)
{ }

AccessibleCalendar::~AccessibleCalendar()
{
    // The registered parts belong to QAccessible until they are deleted by id here.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *AccessibleCalendar::factory(const QString &className, QObject *object)
{
    // Asked once per class of the object's ancestry: answer for the most derived one only.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *calendar = qobject_cast<MonthCalendar *>(object);
    auto *days = qobject_cast<QTableView *>(object);
    // A table view is answered for only when its parent is a MonthCalendar.
    if (days)
        calendar = qobject_cast<MonthCalendar *>(days->parent());
    if (!calendar)
        return nullptr;
    // Both are named by the month shown.
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, object, [object] {
        QAccessibleEvent renamed(object, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    });
    if (days)
        return new AccessibleCalendar(days);
    return new AccessibleCalendarGroup(calendar);
}

QTableView *AccessibleCalendar::days() const
{
    return static_cast<QTableView *>(widget());
}

MonthCalendar *AccessibleCalendar::calendar() const
{
    return qobject_cast<MonthCalendar *>(widget()->parent());
}

QString AccessibleCalendar::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        if (const MonthCalendar *shown = calendar())
            text = monthShownName(*shown);
    }
    return text;
}

int AccessibleCalendar::headingRows() const
{
    // These are the model rows above the six week rows, e.g. 7 model rows give 1 heading row.
    return std::max(0, days()->model()->rowCount() - rowCount());
}

int AccessibleCalendar::modelColumns() const
{
    return days()->model()->columnCount();
}

int AccessibleCalendar::weekNumberColumns() const
{
    // These are the model columns before the seven weekdays, e.g. 8 model columns give 1.
    return std::max(0, modelColumns() - columnCount());
}

int AccessibleCalendar::indexOfModelCell(int modelRow, int modelColumn) const
{
    // Qt numbering puts a hidden header row and row-header column in front, and index 0 is the
    // corner. With 7 model columns, model cell (1, 0) is (1+1)*8 + 0 + 1 = 17.
    return (modelRow + 1) * (modelColumns() + 1) + modelColumn + 1;
}

int AccessibleCalendar::headerIndex(int column) const
{
    // Without a heading row there is no header to point at.
    if (column < 0 || column >= columnCount() || headingRows() == 0)
        return -1;
    return indexOfModelCell(headingRows() - 1, weekNumberColumns() + column);
}

int AccessibleCalendar::cellIndex(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return -1;
    return indexOfModelCell(headingRows() + row, weekNumberColumns() + column);
}

int AccessibleCalendar::childCount() const
{
    // There is one more row and one more column than the model has, for the hidden headers; a 7 ×
    // 7 model gives 8*8 = 64.
    return (days()->model()->rowCount() + 1) * (modelColumns() + 1);
}

QAccessibleInterface *AccessibleCalendar::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The cache gives a cell the same interface and id on every request, which indexOfChild and
    // the view's events depend on.
    if (const auto found = m_children.constFind(index); found != m_children.constEnd())
        return QAccessible::accessibleInterface(found.value());
    // This is the inverse of indexOfModelCell: 17 with 7 model columns gives row 17/8-1 = 1 and
    // column 17%8-1 = 0.
    const int modelRow = index / (modelColumns() + 1) - 1;
    const int modelColumn = index % (modelColumns() + 1) - 1;
    const int week = modelRow - headingRows();
    const int weekday = modelColumn - weekNumberColumns();
    CalendarPart::Kind kind = CalendarPart::Kind::Hidden;
    // Row -1, the row-header column and any week number columns stay hidden; heading rows (week <
    // 0) give headers, the rest days.
    if (modelRow >= 0 && weekday >= 0)
        kind = week < 0 ? CalendarPart::Kind::WeekdayHeader : CalendarPart::Kind::Day;
    auto *part = new CalendarPart(days(), kind, modelRow, modelColumn, week, weekday);
    m_children.insert(index, QAccessible::registerAccessibleInterface(part));
    return part;
}

int AccessibleCalendar::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    // This is a linear search over the parts made so far, so an interface not made by child() is
    // never found.
    for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *AccessibleCalendar::childAt(int x, int y) const
{
    // The point comes in screen coordinates, while indexAt takes viewport ones.
    const QModelIndex cell = days()->indexAt(days()->viewport()->mapFromGlobal(QPoint(x, y)));
    return cell.isValid() ? child(indexOfModelCell(cell.row(), cell.column())) : nullptr;
}

QAccessibleInterface *AccessibleCalendar::focusChild() const
{
    const QModelIndex current = days()->currentIndex();
    // Without focus on the table no cell has focus, even though the view keeps a current index.
    if (!days()->hasFocus() || !current.isValid())
        return nullptr;
    return child(indexOfModelCell(current.row(), current.column()));
}

void *AccessibleCalendar::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface *AccessibleCalendar::cellAt(int row, int column) const
{
    return child(cellIndex(row, column));
}

int AccessibleCalendar::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> AccessibleCalendar::selectedCells() const
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QAccessibleInterface *cell = cellAt(row, column);
            // Only one shown day can hold the selected date, so the scan stops at the first.
            if (cell && cell->tableCellInterface() && cell->tableCellInterface()->isSelected())
                return { cell };
        }
    }
    return {};
}

QString AccessibleCalendar::columnDescription(int column) const
{
    // child(-1) is null, so a column out of range gets an empty description.
    const QAccessibleInterface *header = child(headerIndex(column));
    return header ? header->text(QAccessible::Name) : QString();
}
