#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

// The interface texts of one language, read once from T_Sprog and kept oldest row first
// (firstRowOrder).
class TextTable
{
public:
    // Reads the rows of the language; no language selects no row. Throws MirvoError with the
    // database's text when the query fails.
    void open(QSqlDatabase db, std::optional<int> language);

    // Texts 1 to 61 are the windows' original captions; later numbers were added since.
    static constexpr int lastDesignTextNumber = 61;

    // The text of the first row with this number; a null text gives "". A missing row gives ""
    // for the original numbers and the built-in Danish text for later ones.
    QString lookupText(int number) const;

    int rowCount() const { return int(m_rows.size()); }

private:
    struct Row
    {
        int number;
        QString text;
    };
    std::vector<Row> m_rows;
};
