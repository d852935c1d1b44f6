/*
 * Tests CellSelection, a drag from an anchor cell to a cursor cell, and the free functions that
 * fit it to a smaller grid and carry it to another time scale. Each case is written as the text
 * "anchor column,row>cursor column,row". parse turns that text into a selection and text turns a
 * result back, so expected selections compare as plain strings.
 */
#include "schedule/cellselection.h"

#include <QTest>

namespace {

// "anchor column,row > cursor column,row"
QString text(const CellSelection &s)
{
    return QStringLiteral("%1,%2>%3,%4")
        .arg(s.anchorColumn)
        .arg(s.anchorRow)
        .arg(s.cursorColumn)
        .arg(s.cursorRow);
}

CellSelection parse(const QString &text)
{
    const QStringList ends = text.split(QLatin1Char('>'));
    const QStringList anchor = ends.at(0).split(QLatin1Char(','));
    const QStringList cursor = ends.at(1).split(QLatin1Char(','));
    return { anchor.at(0).toInt(), anchor.at(1).toInt(), cursor.at(0).toInt(), cursor.at(1).toInt() };
}

} // namespace

class TestCellSelection : public QObject
{
    Q_OBJECT

private slots:
    void rectangle()
    {
        // Dragged from column 3 row 7 up and left to column 1 row 2.
        const CellSelection s = parse(QStringLiteral("3,7>1,2"));
        // The rectangle is the same whichever corner the drag began at. The first and last column
        // are the smaller and larger of 3 and 1, both included. endRow is one past the last row,
        // so rows 2 through 7 give 2 and 8.
        QCOMPARE(s.firstColumn(), 1);
        QCOMPARE(s.lastColumn(), 3);
        QCOMPARE(s.startRow(), 2);
        QCOMPARE(s.endRow(), 8);
    }

    void fitSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("expected");
        // A selection keeps only columns below columns and rows from 0 to below rows. When nothing
        // of it is left the result is the empty 0,0>0,0, as for column 3 of three columns or rows
        // 34..40 of 32.
        QTest::newRow("still shown: kept") << "2,4>2,6" << 5 << 32 << "2,4>2,6";
        QTest::newRow("fewer days: the column is gone") << "3,4>3,6" << 3 << 32 << "0,0>0,0";
        QTest::newRow("fewer columns: the ones left stay") << "1,4>4,6" << 3 << 32 << "1,4>2,6";
        QTest::newRow("fewer rows: the ones left stay") << "1,20>1,40" << 5 << 32 << "1,20>1,31";
        QTest::newRow("rows all gone") << "1,34>1,40" << 5 << 32 << "0,0>0,0";
        QTest::newRow("rows before the first: cut") << "1,-3>1,2" << 5 << 32 << "1,0>1,2";
        QTest::newRow("rows all before the first") << "1,-4>1,-1" << 5 << 32 << "0,0>0,0";
        QTest::newRow("time column stays") << "-1,4>-1,4" << 5 << 32 << "-1,4>-1,4";
        // Only the end that falls outside moves: anchor column 2 of two columns becomes 1 while
        // the cursor stays at 0, so the drag still runs right to left.
        QTest::newRow("the direction stays") << "2,9>0,3" << 2 << 32 << "1,9>0,3";
    }
    void fitSelection()
    {
        QFETCH(QString, selection);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QTEST(text(::fitSelection(parse(selection), columns, rows)), "expected");
    }

    void retimeSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("fromFirst");
        QTest::addColumn<int>("fromUnit");
        QTest::addColumn<int>("toFirst");
        QTest::addColumn<int>("toUnit");
        QTest::addColumn<QString>("expected");
        // 08:00 is minute 480; row 4 of 30 minutes from 08:00 is 10:00-10:30.
        QTest::newRow("same rows") << "1,4>1,5" << 480 << 30 << 480 << 30 << "1,4>1,5";
        // A row maps through its minute: row 4 is 480 + 4 * 30 = 600, which counted from 420 is
        // (600 - 420) / 30 = row 6.
        QTest::newRow("from 07:00 instead") << "1,4>1,5" << 480 << 30 << 420 << 30 << "1,6>1,7";
        // A finer unit spreads each row over several: rows 4..5 cover minutes 600 to 660, which in
        // quarter hours from 480 are rows 8 through 11.
        QTest::newRow("quarter hours: the same span") << "1,4>1,5" << 480 << 30 << 480 << 15 << "1,8>1,11";
        QTest::newRow("one cell in quarter hours") << "1,4>1,4" << 480 << 30 << 480 << 15 << "1,8>1,9";
        QTest::newRow("dragged upwards") << "1,5>1,4" << 480 << 30 << 480 << 15 << "1,11>1,8";
        QTest::newRow("half hours from quarter hours") << "1,9>1,9" << 480 << 15 << 480 << 30 << "1,4>1,4";
        // The result goes negative when the old rows lie before the new first row: minute 0 from
        // 480 is (0 - 480) / 30 = -16.
        QTest::newRow("before the new first row") << "1,0>1,1" << 0 << 30 << 480 << 30 << "1,-16>1,-15";
    }
    void retimeSelection()
    {
        QFETCH(QString, selection);
        QFETCH(int, fromFirst);
        QFETCH(int, fromUnit);
        QFETCH(int, toFirst);
        QFETCH(int, toUnit);
        QTEST(text(::retimeSelection(parse(selection), fromFirst, fromUnit, toFirst, toUnit)), "expected");
    }
};

QTEST_GUILESS_MAIN(TestCellSelection)
#include "tst_cellselection.moc"
