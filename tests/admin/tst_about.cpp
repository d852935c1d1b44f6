/*
 * Tests the About window. versionLine must turn a version, a missing one and an empty one into
 * three different lines. The built window must show the program name and the built version, and
 * the build's MIRVO_VERSION must match the expected text. The window must also close by its Ok
 * button or its close box with the matching dialog result, and do so the same way on a second
 * showing of one object.
 */
#include "admin/aboutwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// QTest data columns hold only registered metatypes, so std::optional<QString> must be declared
// before versionLine_data can add a column of it.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void versionLine_data()
    {
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<QString>("expected");
        // An empty string and no value at all give different placeholder texts, so the optional
        // cannot be flattened to a plain QString.
        QTest::newRow("this release") << std::optional<QString>("2.1.0.0") << "Program Version: 2.1.0.0";
        QTest::newRow("no version at all")
            << std::optional<QString>() << "Program Version: < No Data Available >";
        QTest::newRow("empty version")
            << std::optional<QString>("") << "Program Version: < No Version Info >";
    }
    void versionLine()
    {
        QFETCH(std::optional<QString>, version);
        QFETCH(QString, expected);
        QCOMPARE(::versionLine(version), expected);
    }

    void showsTheBuiltVersion()
    {
        AboutWindow about;
        // The window has an empty title, so a title set by mistake fails here.
        QCOMPARE(about.windowTitle(), QString());
        QStringList texts;
        // Every label's text, in the order findChildren returns them, must be exactly the program
        // name and the version line. A stray extra label fails the comparison.
        for (const QLabel *label : about.findChildren<QLabel *>())
            texts.append(label->text());
        QCOMPARE(texts, (QStringList { "Planner", "Program Version: 2.1.0.0" }));
        QCOMPARE(QStringLiteral(MIRVO_VERSION), QStringLiteral("2.1.0.0"));
        about.show();
        about.findChild<QPushButton *>("Button1")->click();
        QVERIFY(!about.isVisible());
    }

    void closesByOkOrItsCloseBox_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("&Ok") << "&Ok" << int(QDialog::Accepted);
        QTest::newRow("close box") << "close box" << int(QDialog::Rejected);
    }
    void closesByOkOrItsCloseBox()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        AboutWindow about;
        // Kept between showings: the second closes as the first.
        for (int showing = 0; showing < 2; ++showing) {
            // exec() blocks in its own event loop, so the click or close is queued with a zero
            // timer. It runs once that loop has started, and without it exec would never return.
            QTimer::singleShot(0, &about, [&] {
                auto *ok = about.findChild<QPushButton *>("Button1");
                if (way == QLatin1String("&Ok"))
                    QTest::mouseClick(ok, Qt::LeftButton);
                else
                    about.close();
            });
            // Ok must give Accepted and the close box Rejected, and the window must be hidden
            // after each showing.
            QCOMPARE(about.exec(), result);
            QVERIFY(about.isHidden());
        }
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
