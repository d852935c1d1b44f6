#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The opening hours as stored: the fourteen time texts of the Settings row, Monday's opening
// and closing time first, Sunday's last. Texts are stored and read exactly as typed.
class OpeningHoursRow
{
public:
    explicit OpeningHoursRow(QSqlDatabase db);

    // MandagFra, MandagTil, TirsdagFra, ... SondagTil.
    static QStringList columnNames();

    // The first row's fourteen texts (the oldest row, firstRowOrder); an empty value, or an
    // empty table, gives empty texts. Throws MirvoError.
    QStringList readTimes() const;
    // Stores fourteen texts (missing ones as empty texts) in the first row only, inserting a
    // row when the table has none. Throws MirvoError.
    void writeTimes(const QStringList &texts);
    // Stores the texts of `after` that differ from `before` and no other, so a time changed
    // meanwhile by another workstation in a column left alone here stays; writes nothing when
    // none differs. A table without a row gets one with every text of `after`. Throws MirvoError.
    void writeChangedTimes(const QStringList &before, const QStringList &after);

private:
    void writeColumns(const QStringList &texts, const QList<int> &columns);

    QSqlDatabase m_db;
};
