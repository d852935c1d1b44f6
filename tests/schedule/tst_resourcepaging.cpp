/*
 * Checks pageShowing. It takes a resource number, the window now shown, the page size and the
 * lowest and highest resource numbers. It returns the page holding that resource, or nothing when
 * the number lies outside the resources. Pages move from the shown window in whole steps of the
 * page size: resource 5 with window 0..1 and size 2 passes 2..3 and lands on 4..5.
 */
#include "schedule/resourcepaging.h"

#include <QTest>

// Registers the optional so a test column and QFETCH can carry it.
Q_DECLARE_METATYPE(std::optional<ResourcePage>)

class TestResourcePaging : public QObject
{
    Q_OBJECT

private slots:
    void pageShowing_data()
    {
        QTest::addColumn<int>("mek");
        QTest::addColumn<int>("minMek");
        QTest::addColumn<int>("maxMek");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("highMek");
        QTest::addColumn<std::optional<ResourcePage>>("page");
        using P = std::optional<ResourcePage>;
        // Resources 0..6 throughout.
        QTest::newRow("shown already") << 2 << 1 << 2 << 2 << 6 << P(ResourcePage { 1, 2 });
        QTest::newRow("two pages on") << 5 << 0 << 1 << 2 << 6 << P(ResourcePage { 4, 5 });
        QTest::newRow("last page not shortened") << 6 << 0 << 2 << 3 << 6 << P(ResourcePage { 6, 8 });
        QTest::newRow("back in steps") << 2 << 5 << 6 << 2 << 6 << P(ResourcePage { 1, 2 });
        QTest::newRow("back to the first page") << 0 << 2 << 3 << 2 << 6 << P(ResourcePage { 0, 1 });
        // Stepping back from 1..2 by two gives -1..0, which is below the lowest resource, so the
        // page is moved up to start at 0.
        QTest::newRow("back, corrected to the first page") << 0 << 1 << 2 << 2 << 6 << P(ResourcePage { 0, 1 });
        QTest::newRow("a window the picker left") << 4 << 3 << 3 << 1 << 6 << P(ResourcePage { 4, 4 });
        QTest::newRow("past the highest resource") << 7 << 0 << 1 << 2 << 6 << P();
        QTest::newRow("below the lowest") << -1 << 0 << 1 << 2 << 6 << P();
    }
    void pageShowing()
    {
        QFETCH(int, mek);
        QFETCH(int, minMek);
        QFETCH(int, maxMek);
        QFETCH(int, count);
        QFETCH(int, highMek);
        QFETCH(std::optional<ResourcePage>, page);
        QCOMPARE(::pageShowing(mek, { minMek, maxMek }, count, 0, highMek), page);
    }
};

QTEST_GUILESS_MAIN(TestResourcePaging)
#include "tst_resourcepaging.moc"
