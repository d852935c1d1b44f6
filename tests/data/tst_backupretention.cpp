// Which daily copies the backup folder keeps: 7 daily, the first of each of 4 weeks and of each
// of 12 months, counted in copies present, never in days gone by.
#include "data/backup/backupretention.h"

#include <QTest>

namespace {

const QDate friday(2024, 5, 17);

QList<QDate> days(const QDate &from, const QDate &to)
{
    QList<QDate> dates;
    for (QDate d = from; d <= to; d = d.addDays(1))
        dates.append(d);
    return dates;
}

QList<QDate> firstsOfMonths(const QDate &from, int months)
{
    QList<QDate> dates;
    for (int m = 0; m < months; ++m)
        dates.append(from.addMonths(m));
    return dates;
}

QList<QDate> newestFirst(QList<QDate> dates)
{
    std::sort(dates.begin(), dates.end(), std::greater<QDate>());
    return dates;
}

} // namespace

class TestBackupRetention : public QObject
{
    Q_OBJECT

private slots:
    void keeps_data()
    {
        QTest::addColumn<QList<QDate>>("present");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<QDate>>("kept");

        QTest::newRow("no copies") << QList<QDate>() << friday << QList<QDate>();
        QTest::newRow("fewer than seven stay")
            << days(QDate(2024, 5, 15), friday) << friday << days(QDate(2024, 5, 15), friday);
        // May 9 is the first of its week and of the month; May 10 is neither, and the eighth.
        QTest::newRow("the eighth newest goes unless it starts a week or month") << days(
            QDate(2024, 5, 9), friday) << friday << (days(QDate(2024, 5, 11), friday) << QDate(2024, 5, 9));
        QTest::newRow("six weeks of days: seven days, four Mondays, two firsts of months")
            << days(QDate(2024, 4, 1), friday) << friday
            << (days(QDate(2024, 5, 11), friday)
                   << QDate(2024, 5, 6) << QDate(2024, 5, 1) << QDate(2024, 4, 29) << QDate(2024, 4, 22)
                   << QDate(2024, 4, 1));
        QTest::newRow("fourteen months: the two oldest go") << (firstsOfMonths(QDate(2023, 4, 1), 14)
            << friday) << friday << (firstsOfMonths(QDate(2023, 6, 1), 12) << friday);
        // Nothing was made for two months: the copies before the holiday are still counted.
        QTest::newRow("after a holiday the copies before it stay")
            << (days(QDate(2024, 3, 1), QDate(2024, 3, 10)) << friday) << friday
            << (days(QDate(2024, 3, 4), QDate(2024, 3, 10)) << QDate(2024, 3, 1) << friday);
        QTest::newRow("a copy from a clock once ahead stays")
            << (days(QDate(2024, 4, 1), friday) << QDate(2024, 6, 1)) << friday
            << (days(QDate(2024, 5, 11), friday)
                   << QDate(2024, 5, 6) << QDate(2024, 5, 1) << QDate(2024, 4, 29) << QDate(2024, 4, 22)
                   << QDate(2024, 4, 1) << QDate(2024, 6, 1));
        // 30 December 2024 is a Monday of ISO week 1 of 2025.
        QTest::newRow("a week across the new year is one week")
            << days(QDate(2024, 12, 16), QDate(2025, 1, 12)) << QDate(2025, 1, 12)
            << (days(QDate(2025, 1, 6), QDate(2025, 1, 12))
                   << QDate(2024, 12, 30) << QDate(2024, 12, 23) << QDate(2024, 12, 16) << QDate(2025, 1, 1));
    }

    void keeps()
    {
        QFETCH(QList<QDate>, present);
        QFETCH(QDate, today);
        QFETCH(QList<QDate>, kept);
        QCOMPARE(backupsToKeep(present, today), newestFirst(kept));
    }
};

QTEST_GUILESS_MAIN(TestBackupRetention)
#include "tst_backupretention.moc"
