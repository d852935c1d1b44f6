#pragma once

#include <span>

class QTableView;

// Readies `table` for reading records and choosing one: its cells are not edited, a click
// chooses one whole row, and the rows carry no numbers.
void setUpRecordTable(QTableView *table);

// A long listing over the model `table` shows: rows as high as the table's font needs, texts
// on one line, titles left-aligned that sort nothing when clicked, and each column as wide as
// `characters` digits of the font (one count a column, in order).
void setUpListing(QTableView *table, std::span<const int> characters);
