/*
 * Sets up table views: one kind for choosing a single read-only row, and one kind for sizing a
 * listing's rows and columns from the table's font.
 */
#include "recordtable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

void setUpRecordTable(QTableView *table)
{
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
}

void setUpListing(QTableView *table, std::span<const int> characters)
{
    const QFontMetrics metrics(table->font());
    // Each row is the font's height plus 4 pixels, so a 13-pixel font gives 17-pixel rows.
    table->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    table->setWordWrap(false);
    QHeaderView *titles = table->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionsClickable(false);
    // Widths count digit zeros: 10 characters at 7 pixels give 74 pixels. Columns beyond the span
    // keep their width.
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < int(characters.size()); ++column)
        table->setColumnWidth(column, characters[column] * charWidth + 4);
}
