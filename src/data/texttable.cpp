#include "texttable.h"

#include "defaulttexts.h"
#include "schema.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QVariant>

void TextTable::open(QSqlDatabase db, std::optional<int> language)
{
    m_rows.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // In a lasting order, so that of two rows with one number the older one wins on every engine.
    prepareStatement(q,
        QStringLiteral("SELECT Nr, Tekst FROM T_Sprog WHERE Sprog = ? ORDER BY %1")
            .arg(firstRowOrder(db, QStringLiteral("T_Sprog"))));
    // A null number matches no row, which leaves every text empty.
    q.addBindValue(language ? QVariant(*language) : QVariant(QMetaType(QMetaType::Int)));
    execOrThrow(q);
    while (q.next())
        m_rows.push_back({ q.value(0).toInt(), q.value(1).toString() });
}

QString TextTable::lookupText(int number) const
{
    for (const Row &row : m_rows) {
        if (row.number == number)
            return row.text;
    }
    // A database made before a text was added lacks its rows; the new window still needs words.
    if (number > lastDesignTextNumber) {
        for (const DefaultText &text : defaultTexts()) {
            if (text.language == 1 && text.number == number)
                return text.text;
        }
    }
    return QString();
}
